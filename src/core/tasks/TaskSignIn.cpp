/*
 * Runs a task's sign-in on a fresh HTTP client bound to the given cookie store, and exposes that
 * client as LoginConnection only while SignIn runs.
 */
#include "core/tasks/TaskSignIn.h"

#include "core/download/HttpClient.h"
#include "core/upload/WebSession.h"

bool SignInTaskAccount(TaskStepHost& host, TvdwTaskItem& task, const std::shared_ptr<CookieStore>& session)
{
    auto client = std::make_shared<HttpClient>(session);
    host.SetTaskState(tsLogining);
    host.RefreshAllRows();
    host.RunnerLog("Youtube Logining : " + task.UserName + " ...");
    StoreTaskReference(task.LoginConnection, client);
    const bool signedIn = SignIn(*client, task.UserName, task.Password);
    StoreTaskReference(task.LoginConnection, nullptr);
    return signedIn;
}
