#include "core/tasks/TaskTransfer.h"

#include "core/download/HttpClient.h"

TransferNotifications TaskTransferNotifications(TaskStepHost& host)
{
    TransferNotifications notifications;
    notifications.OnTransferBegin = [&host](HttpClient&, TransferDirection direction, int64_t total) {
        TvdwTaskItem* task = host.CurrentTask();
        if (!task)
            return;
        task->ProgressMax = total;
        if (direction == TransferDirection::Receive)
            task->FileSize = total;
        host.RefreshTaskRow();
    };
    notifications.OnTransferProgress = [&host](HttpClient& sender, TransferDirection, int64_t count) {
        TvdwTaskItem* task = host.CurrentTask();
        if (!task)
            return;
        task->Progress = count;
        host.RefreshTaskRow();
        if (IsBroken(*task))
            sender.Disconnect();
    };
    // The end of a body says nothing about success: a transfer cut short
    // ends too. The step sets Downloaded or Download Failed once it knows.
    notifications.OnTransferEnd = [&host](HttpClient&, TransferDirection direction) {
        TvdwTaskItem* task = host.CurrentTask();
        if (!task || direction != TransferDirection::Receive || IsBroken(*task))
            return;
        host.RefreshTaskRow();
    };
    return notifications;
}
