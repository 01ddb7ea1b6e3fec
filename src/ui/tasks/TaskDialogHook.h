#pragma once
#include "ui/tasks/MainWindow.h"

// The main window's task dialogs: Download and Convert open the add task
// dialog, Upload the batch upload dialog (no account preset), Edit the
// upload dialog for upload tasks and the add task dialog in the task's kind
// otherwise. Modal; true when confirmed.
bool ShowTaskDialogForRequest(QWidget* opener, TaskDialogRequest& request);
