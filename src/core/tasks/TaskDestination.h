#pragma once
#include "core/tasks/TaskItem.h"

#include <QString>

// The file a task produces: the upload file for an upload task, else
// DownloadFile, replaced by ConvertFile when the task converts. Read under
// the task list's lock.
QString TaskOutputPath(const TvdwTaskItem& task);

// What "Open Destination Directory" shows in the file manager: the file when
// it exists, else its folder. Empty when the task has no output path.
QString DestinationToReveal(const TvdwTaskItem& task);
