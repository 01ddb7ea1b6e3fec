#include "core/download/HttpGetFileThread.h"

#include "core/download/FetchUrl.h"

#include <thread>

std::shared_ptr<THttpGetFileThread> StartGetFile(std::shared_ptr<HttpClient> client, const QString& address, int a,
                                                 int b, int c, GetFileCompletion completion, UiInvoker& invoker)
{
    std::shared_ptr<THttpGetFileThread> thread(new THttpGetFileThread);
    thread->client_ = std::move(client);
    thread->address_ = address;
    thread->a_ = a;
    thread->b_ = b;
    thread->c_ = c;
    thread->completion_ = std::move(completion);
    std::thread([thread, &invoker] { thread->Run(invoker); }).detach();
    return thread;
}

void THttpGetFileThread::Run(UiInvoker& invoker)
{
    MemorySink buffer;
    if (!FetchUrl(client_.get(), address_, buffer, false))
        buffer.Clear();
    if (!abandoned_) {
        invoker.Invoke([&] {
            // Checked again on the UI thread, where Abandon is called.
            if (!abandoned_ && completion_)
                completion_(buffer.Data(), a_, b_, c_);
        });
    }
    finished_ = true;
}
