// The upload step: signs in on a new session and uploads the task's file
// with its information.
#include "core/download/CookieStore.h"
#include "core/download/HttpClient.h"
#include "core/tasks/TaskSignIn.h"
#include "core/tasks/TaskSteps.h"
#include "core/tasks/TaskTransfer.h"
#include "core/upload/WebSession.h"

#include <memory>

void UploadStep(TaskStepHost& host, TvdwTaskItem& task)
{
    // Each upload gets a fresh cookie store; the sign-in fills it, and the upload client below
    // shares it, so its requests go out signed in.
    const auto session = std::make_shared<CookieStore>();
    if (!SignInTaskAccount(host, task, session)) {
        host.RunnerLog("Youtube Logining : " + task.UserName + " Failed!");
        host.SetTaskState(tsLoginFailed);
        host.RefreshAllRows();
        return;
    }
    host.SetTaskState(tsLogined);
    host.RefreshAllRows();
    auto client = std::make_shared<HttpClient>(session);
    client->SetNotifications(TaskTransferNotifications(host));
    const QString file = task.UploadParams.VideoFile;
    host.RunnerLog("File : " + file + " Uploading ...");
    host.SetTaskState(tsUploading);
    host.RefreshAllRows();
    // Stored so that Skip can cancel the upload; it is cleared only after the outcome is recorded.
    StoreTaskReference(task.UploadConnection, client);
    if (UploadVideo(*client, task.UploadParams)) {
        host.RunnerLog("File : " + file + " Uploaded.");
        // If Skip broke the task meanwhile, SetTaskState keeps Break instead of Uploaded or Upload
        // Failed.
        host.SetTaskState(tsUploaded);
    } else {
        host.RunnerLog("File : " + file + " Failed.");
        host.SetTaskState(tsUploadFailed);
    }
    host.RefreshAllRows();
    StoreTaskReference(task.UploadConnection, nullptr);
}
