#pragma once
#include "core/app/ThreadGroup.h"
#include "core/app/UiInvoker.h"
#include "core/download/HttpClient.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// Called on the UI thread once the fetch is over, with the body (empty when
// the fetch failed) and the caller's three numbers as given. The buffer is
// valid during the call only.
using GetFileCompletion = std::function<void(const QByteArray& buffer, int a, int b, int c)>;

// One background FetchUrl (not registered as an active fetch), e.g. for a
// thumbnail, on a thread the object owns. Whoever starts it owns it (a
// window keeps its fetches in a GetFileGroup); destroying it abandons the
// fetch and joins the thread.
class THttpGetFileThread {
public:
    ~THttpGetFileThread() { handlerMark_.CheckNotInside("A file fetch"); }
    THttpGetFileThread(const THttpGetFileThread&) = delete;
    THttpGetFileThread& operator=(const THttpGetFileThread&) = delete;

    // UI thread: the completion will not be called any more and the running
    // request is cut short.
    void Abandon() { thread_.request_stop(); }
    bool Abandoned() const { return thread_.get_stop_token().stop_requested(); }
    // True once the thread is done (its completion, if any, has returned).
    bool Finished() const { return finished_; }

private:
    friend std::unique_ptr<THttpGetFileThread> StartGetFile(std::shared_ptr<HttpClient>, const QString&, int, int,
                                                            int, GetFileCompletion, UiInvoker&);
    THttpGetFileThread() = default;
    void Run(std::stop_token stop, UiInvoker& invoker);

    std::shared_ptr<HttpClient> client_;
    QString address_;
    int a_ = 0, b_ = 0, c_ = 0;
    GetFileCompletion completion_;
    std::atomic<bool> finished_{false};
    HandlerMark handlerMark_;
    std::jthread thread_; // last: joined before the members above go
};

using GetFileGroup = ThreadGroup<std::unique_ptr<THttpGetFileThread>>;

// Starts a thread that fetches the address with the client (or a fresh one
// that follows redirections) and hands the body to the completion through
// the invoker, which must outlive the returned object.
[[nodiscard]] std::unique_ptr<THttpGetFileThread> StartGetFile(std::shared_ptr<HttpClient> client,
                                                               const QString& address, int a, int b, int c,
                                                               GetFileCompletion completion, UiInvoker& invoker);
