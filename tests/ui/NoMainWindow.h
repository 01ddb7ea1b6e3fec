#pragma once
// A main window that is not there: tool windows opened alone in tests and
// benchmarks reach it and nothing happens.
#include "ui/tasks/MainWindowLink.h"

class NoMainWindow : public MainWindowLink {
public:
    bool ShowTaskDialog(QWidget*, TaskDialogRequest&) override { return false; }
    void AddConfirmedTasks(std::vector<std::unique_ptr<TvdwTaskItem>>) override {}
    void ShowMainWindow() override {}
    void OpenPlayer(const QString&) override {}
};
