// The download step: signs in when the task names an account, resolves the
// page address into a file address, and streams the file into DownloadFile.
#include "core/app/Log.h"
#include "core/download/ActiveFetches.h"
#include "core/download/CookieStore.h"
#include "core/download/FetchUrl.h"
#include "core/download/HttpClient.h"
#include "core/download/HttpSink.h"
#include "core/download/VideoAddress.h"
#include "core/tasks/TaskSignIn.h"
#include "core/tasks/TaskSteps.h"
#include "core/tasks/TaskTransfer.h"
#include "core/upload/WebSession.h"

#include <QDateTime>

#include <memory>

namespace {
// Signs in with the task's account and confirms the birth date for its page,
// so that the session may see any video; Login Failed when the sign-in fails.
void SignInForDownload(TaskStepHost& host, TvdwTaskItem& task, const std::shared_ptr<CookieStore>& session)
{
    if (!SignInTaskAccount(host, task, session)) {
        host.SetTaskState(tsLoginFailed);
        return;
    }
    auto confirming = std::make_shared<HttpClient>(session);
    StoreTaskReference(task.LoginConnection, confirming);
    ConfirmBirthDate(*confirming, task.Source); // a page that asks nothing is fine too
    StoreTaskReference(task.LoginConnection, nullptr);
}

// The file address of the task's page, or an empty text after recording why
// there is none (state and log lines). Break also gives an empty text.
QString ResolveFileAddress(TaskStepHost& host, TvdwTaskItem& task, const std::shared_ptr<CookieStore>& session)
{
    host.SetTaskState(tsAnalyzing);
    host.RefreshAllRows();
    HttpClient resolver(session);
    resolver.SetFollowRedirects(false);
    const QString address = ResolveVideoAddress(&resolver, task.Source);
    if (address.isEmpty()) {
        host.SetTaskState(tsFailed);
        return {};
    }
    if (!address.toLower().startsWith("http://")) {
        host.SetTaskState(tsFailed);
        host.RunnerLog("Support only http URLs!");
        host.RunnerLog("url:" + address);
        return {};
    }
    return IsBroken(task) ? QString() : address;
}

// Streams VideoURL into DownloadFile. Whatever arrived stays in the file,
// also after a failed or aborted transfer; a failed transfer or a file that
// cannot be written fails the task with a log line saying why.
void TransferToFile(TaskStepHost& host, TvdwTaskItem& task, std::shared_ptr<CookieStore> session)
{
    host.SetTaskState(tsDownloading);
    task.DownloadBegin = QDateTime::currentDateTime();
    auto client = std::make_unique<HttpClient>(std::move(session));
    client->SetFollowRedirects(true);
    client->SetNotifications(TaskTransferNotifications(host));
    host.RunnerLog("Vedio download begin:" + LogLineTime(task.DownloadBegin));

    FileSink file(task.DownloadFile);
    const bool opened = file.Open();
    bool fetched = false;
    task.DownloadFailure.clear();
    if (opened) {
        // Registered before the Break check, so that a Skip from here on
        // reaches the transfer even before it starts.
        const ActiveFetchRegistration abortable(*client, true);
        if (IsBroken(task))
            task.DownloadFailure = "Skipped";
        else
            fetched = FetchUrl(client.get(), task.VideoURL, file, true, &task.DownloadFailure);
    }
    const bool written = opened && file.Close();
    if (fetched && !written)
        task.DownloadFailure = file.ErrorString();
    else if (!opened)
        task.DownloadFailure = "Cannot write " + task.DownloadFile + ": " + file.ErrorString();
    host.SetTaskState(fetched && written ? tsDownloaded : tsDownloadFailed);
    client.reset();
    task.DownloadEnd = QDateTime::currentDateTime();
    host.RunnerLog("Vedio download end:" + LogLineTime(task.DownloadEnd));
    if (written)
        host.RunnerLog("Downloaded video save to:" + task.DownloadFile);
    else
        host.RunnerLog("Downloaded video could not be saved to:" + task.DownloadFile + " (" + file.ErrorString() +
                       ")");
    // A file that could not be written says why above already.
    if (written && !fetched)
        host.RunnerLog("Download failed: " + task.DownloadFailure);
}
} // namespace

void DownloadStep(TaskStepHost& host, TvdwTaskItem& task)
{
    std::shared_ptr<CookieStore> session;
    if (!task.UserName.isEmpty()) {
        session = std::make_shared<CookieStore>();
        SignInForDownload(host, task, session);
    }
    if (!IsFailed(task)) {
        const QString address = ResolveFileAddress(host, task, session);
        if (!address.isEmpty()) {
            task.VideoURL = address;
            TransferToFile(host, task, std::move(session));
        }
    }
    host.RefreshAllRows();
}
