#pragma once
#include "core/convert/Converter.h"
#include "core/tasks/TaskItem.h"

#include <memory>

// The conversion step itself is declared in core/tasks/TaskSteps.h.

// The start-only form, for callers that do not wait (the capture window):
// sets up a converter for the task with the caller's handlers, keeps it in
// the task's Converter, sets ProgressMax and ConvertBegin and starts the job.
// Returns null when it could not start; then the task's state and the log
// are untouched and the caller reports the failure. The caller learns the end
// from OnJobEnd, then clears the task's Converter.
std::shared_ptr<Converter> StartConversionOnly(TvdwTaskItem& task, ConverterHandlers handlers,
                                               const QString& libraryFolder = {});
