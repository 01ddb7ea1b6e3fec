#pragma once
#include "core/tasks/TaskItem.h"

#include <QString>

#include <memory>
#include <vector>

class QWidget;

// What the task dialogs (add/edit task, upload) are asked to do. On a
// confirmed dialog the main window adds every task in newTasks, in order.
enum class TaskDialogMode { Download, Convert, Upload, Edit };
struct TaskDialogRequest {
    TaskDialogMode mode = TaskDialogMode::Download;
    // Edit: the task to change (owned by the list).
    TvdwTaskItem* task = nullptr;
    // Download: holds the prepared new task for the dialog to fill.
    // Convert and Upload: the dialog puts the tasks it makes here.
    std::vector<std::unique_ptr<TvdwTaskItem>> newTasks;
};

// The one way tool windows (search, start-up panel, account manager,
// duplicates, player, capture) reach the main window. UI thread only.
class MainWindowLink {
public:
    virtual ~MainWindowLink() = default;
    // Shows the task dialog for request modally over opener; when confirmed
    // (and not an edit) the new tasks join the list and grid and the main
    // window is shown and focused. True when confirmed.
    virtual bool ShowTaskDialog(QWidget* opener, TaskDialogRequest& request) = 0;
    // Appends tasks confirmed elsewhere to the list and grid, then shows and
    // focuses the main window.
    virtual void AddConfirmedTasks(std::vector<std::unique_ptr<TvdwTaskItem>> tasks) = 0;
    virtual void ShowMainWindow() = 0;
    // Opens a player window on file (empty: an empty player).
    virtual void OpenPlayer(const QString& file) = 0;
};
