#pragma once
#include "core/download/TransferNotifications.h"
#include "core/tasks/TaskStepHost.h"

// The transfer notifications the download and upload steps give their HTTP
// clients: sizes and counts go into the host's current task and its grid row,
// a Break disconnects the reporting client at the next progress report, and
// the end of a received body marks the task Downloaded. With no current task
// they do nothing. The host must outlive the client.
TransferNotifications TaskTransferNotifications(TaskStepHost& host);
