/*
 * Opens the dialog that matches a TaskDialogRequest's mode and reports whether the user confirmed
 * it, returning new tasks through request.newTasks and editing an existing task in place.
 */
#include "ui/tasks/TaskDialogHook.h"

#include "ui/convert/AddTaskDialog.h"
#include "ui/upload/UploadDialog.h"

bool ShowTaskDialogForRequest(QWidget* opener, TaskDialogRequest& request)
{
    switch (request.mode) {
    case TaskDialogMode::Download:
        // A Download request must already hold the prepared task; with an empty list nothing opens
        // and the result is false.
        return !request.newTasks.empty() && ShowTaskDialog(request.newTasks.front().get(), tkDownload, opener);
    case TaskDialogMode::Convert: {
        std::unique_ptr<TvdwTaskItem> task;
        // The dialog creates the convert task itself, and only a confirmed one is handed back to
        // the caller.
        if (!ShowTaskDialog(task, tkConvert, opener))
            return false;
        request.newTasks.push_back(std::move(task));
        return true;
    }
    case TaskDialogMode::Upload:
        return ShowUploadBatchDialog(request.newTasks, QString(), QString(), opener);
    case TaskDialogMode::Edit:
        if (!request.task)
            return false;
        // Upload tasks are edited in the upload dialog, and every other kind in the add task
        // dialog opened for that task's own kind.
        if (request.task->Kind & tkUpload)
            return ShowUploadDialog(*request.task, opener);
        return ShowTaskDialog(request.task, request.task->Kind, opener);
    }
    // Reached only for a mode value outside the listed cases.
    return false;
}
