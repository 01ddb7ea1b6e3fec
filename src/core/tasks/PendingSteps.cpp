// Steps whose machinery is not in the core yet end their task as failed, so
// a run still walks the whole list.
#include "core/tasks/TaskSteps.h"

void DownloadStep(TaskStepHost& host, TvdwTaskItem&)
{
    host.SetTaskState(tsFailed);
    host.RefreshAllRows();
}

void UploadStep(TaskStepHost& host, TvdwTaskItem&)
{
    host.SetTaskState(tsUploadFailed);
    host.RefreshAllRows();
}
