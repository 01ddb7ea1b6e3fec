#pragma once
#include "core/tasks/TaskStepHost.h"

// The steps a task's kind asks for. Each runs on the calling (runner)
// thread, records its outcome as the task's state and log lines, and
// returns when done; none throws.
void DownloadStep(TaskStepHost& host, TvdwTaskItem& task);
// libraryFolder empty: the FFmpeg libraries linked into the program.
// Returns why the conversion failed (also logged after the step's own
// lines), empty when it converted or was stopped.
QString ConversionStep(TaskStepHost& host, TvdwTaskItem& task, const QString& libraryFolder);
void UploadStep(TaskStepHost& host, TvdwTaskItem& task);
