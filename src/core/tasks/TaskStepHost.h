#pragma once
#include "core/app/ManualResetEvent.h"
#include "core/tasks/TaskItem.h"

#include <QString>

// What a step of a task (download, conversion, upload) needs from whoever
// runs it: the task runner, or the command line running one step alone.
// Calls come from the thread that runs the step; the host hands redraws and
// log lines to the UI thread itself.
class TaskStepHost {
public:
    virtual ~TaskStepHost() = default;
    // Sets the current task's state unless it is Break, then reports it.
    virtual void SetTaskState(int32_t code) = 0;
    virtual void RefreshTaskRow() = 0;
    virtual void RefreshAllRows() = 0;
    virtual void RunnerLog(const QString& text) = 0;
    // Manual-reset event the conversion step waits on.
    virtual ManualResetEvent& WakeEvent() = 0;
    virtual TvdwTaskItem* CurrentTask() const = 0;
};
