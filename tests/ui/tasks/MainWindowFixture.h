#pragma once
// A main window over a temporary environment, with its outside actions
// recorded, its dialogs scripted and its task dialogs replaced by a hook
// that hands over prepared tasks. Tests add a task list, then drive the
// window's commands and wait for runs to end.
#include "core/app/DataFolder.h"
#include "core/app/Log.h"
#include "support/TempEnvironment.h"
#include "ui/UiTestSeams.h"
#include "ui/app/ImageEx.h"
#include "ui/app/LogWindow.h"
#include "ui/tasks/MainWindow.h"

#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

class MainWindowTest : public TempEnvironmentTest {
protected:
    void SetUp() override
    {
        EnsureProgramFolderLayout();
        log = std::make_unique<TForm_Log>();
        // Lines still reach the log window; a test may act inside a run on
        // the runner's first line (the runner waits meanwhile).
        SetLogSink([this](const QString& line) {
            log->AddLogLine(line);
            if (auto action = std::exchange(onFirstLogLine, {}))
                action();
        });
        window = std::make_unique<TForm_BAT>(log.get());
        window->OpenTaskDialog = [this](QWidget*, TaskDialogRequest& request) {
            dialogModes.push_back(request.mode);
            dialogOpacity = window->windowOpacity();
            if (!taskDialog)
                return false;
            return taskDialog(request);
        };
    }
    void TearDown() override
    {
        window.reset();
        log.reset();
    }

    // A task converting a local file; the run's conversion step logs one
    // line for it.
    static std::unique_ptr<TvdwTaskItem> ConvertTask(const QString& source, int32_t state = tsReady)
    {
        auto task = NewTask();
        task->Kind = tkConvert;
        task->Source = source;
        task->ConvertFile = source + ".avi";
        task->TargetExt = ".avi";
        task->State = state;
        return task;
    }

    // Adds the tasks through the Convert command, as its dialog would.
    void AddTasks(std::vector<std::unique_ptr<TvdwTaskItem>> tasks)
    {
        taskDialog = [&](TaskDialogRequest& request) {
            request.newTasks = std::move(tasks);
            return true;
        };
        window->Convert();
        taskDialog = {};
    }
    void AddConvertTasks(const QStringList& sources)
    {
        std::vector<std::unique_ptr<TvdwTaskItem>> tasks;
        for (const QString& source : sources)
            tasks.push_back(ConvertTask(source));
        AddTasks(std::move(tasks));
    }

    // Column texts of every task row, top to bottom.
    QStringList Column(TaskColumn column)
    {
        QStringList texts;
        for (int row = 1; row < window->Grid().RowCount(); ++row)
            texts << window->Grid().Cell(row, column);
        return texts;
    }
    QStringList Sources() { return Column(tcSource); }

    // Records "row: text" for every change of a column's cells from now on,
    // so a test sees the states and progress a run went through.
    void WatchColumn(TaskColumn column)
    {
        QObject::connect(window->Table(), &QTableWidget::itemChanged, window.get(),
                         [this, column](QTableWidgetItem* item) {
                             if (item->column() == column)
                                 changes << QString("%1: %2").arg(item->row() + 1).arg(item->text());
                         });
    }
    QStringList States() { return Column(tcState); }

    // Waits until the run has ended and its runner has been released.
    bool WaitForIdle()
    {
        return QTest::qWaitFor([this] { return !window->Running(); }, 10000);
    }

    RecordedShell shell;
    std::unique_ptr<TForm_Log> log;
    std::unique_ptr<TForm_BAT> window;
    std::function<void()> onFirstLogLine;
    std::function<bool(TaskDialogRequest&)> taskDialog;
    std::vector<TaskDialogMode> dialogModes;
    QStringList changes; // see WatchColumn
    double dialogOpacity = 0;
};
