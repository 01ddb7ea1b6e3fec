#pragma once
#include "core/app/UiInvoker.h"
#include "core/download/HttpClient.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

// Called on the UI thread once the fetch is over, with the body (empty when
// the fetch failed) and the caller's three numbers as given. The buffer is
// valid during the call only.
using GetFileCompletion = std::function<void(const QByteArray& buffer, int a, int b, int c)>;

// One background FetchUrl (not registered as an active fetch), e.g. for a
// thumbnail. The thread keeps itself alive until its completion has
// returned, so nobody has to join it from the UI thread (which the
// synchronous completion would deadlock); the handle only serves to abandon it.
class THttpGetFileThread {
public:
    // UI thread: the completion will not be called any more. A window calls
    // this for its running fetches before it goes away.
    void Abandon() { abandoned_ = true; }
    bool Abandoned() const { return abandoned_; }
    // True once the thread is done (its completion, if any, has returned).
    bool Finished() const { return finished_; }

private:
    friend std::shared_ptr<THttpGetFileThread> StartGetFile(std::shared_ptr<HttpClient>, const QString&, int, int,
                                                            int, GetFileCompletion, UiInvoker&);
    THttpGetFileThread() = default;
    void Run(UiInvoker& invoker);

    std::shared_ptr<HttpClient> client_; // null: a fresh client per fetch
    QString address_;
    int a_ = 0, b_ = 0, c_ = 0;
    GetFileCompletion completion_;
    std::atomic<bool> abandoned_{false};
    std::atomic<bool> finished_{false};
};

// Starts a thread that fetches the address with the client (or a fresh one)
// and hands the body to the completion through the invoker, which must live
// as long as the thread (the application's invoker).
std::shared_ptr<THttpGetFileThread> StartGetFile(std::shared_ptr<HttpClient> client, const QString& address, int a,
                                                 int b, int c, GetFileCompletion completion, UiInvoker& invoker);
