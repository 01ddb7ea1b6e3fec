#pragma once
#include "core/download/CookieStore.h"
#include "core/tasks/TaskStepHost.h"

#include <memory>

// Signs the task's account in on the session (a cookie store): state
// Logining, the log line "Youtube Logining : NAME ...", and the sign-in
// client kept as the task's LoginConnection while it runs, so that Skip can
// cut it short. True when the session is signed in; the caller records a
// failure. Runner thread.
bool SignInTaskAccount(TaskStepHost& host, TvdwTaskItem& task, const std::shared_ptr<CookieStore>& session);
