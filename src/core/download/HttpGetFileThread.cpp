/*
 * Runs one FetchUrl on a background thread and hands the result back to the UI thread.
 * StartGetFile fills in the object and only then starts its thread. Run fetches into memory,
 * passes the body to the completion through the invoker unless the fetch was abandoned, and marks
 * the object finished.
 */
#include "core/download/HttpGetFileThread.h"

#include "core/download/FetchUrl.h"

std::unique_ptr<THttpGetFileThread> StartGetFile(std::shared_ptr<HttpClient> client, const QString& address, int a,
                                                 int b, int c, GetFileCompletion completion, UiInvoker& invoker)
{
    std::unique_ptr<THttpGetFileThread> thread(new THttpGetFileThread);
    if (!client) {
        client = std::make_shared<HttpClient>();
        client->SetFollowRedirects(true);
    }
    thread->client_ = std::move(client);
    thread->address_ = address;
    thread->a_ = a;
    thread->b_ = b;
    thread->c_ = c;
    thread->completion_ = std::move(completion);
    // The thread is started only after every field is set, because Run reads them; the raw pointer
    // stays valid because destroying the object joins the thread.
    thread->thread_ = std::jthread([raw = thread.get(), &invoker](std::stop_token stop) { raw->Run(stop, invoker); });
    return thread;
}

void THttpGetFileThread::Run(std::stop_token stop, UiInvoker& invoker)
{
    client_->SetStopToken(stop);
    MemorySink buffer;
    // A failed fetch hands an empty body to the completion instead of a partial one.
    if (!FetchUrl(client_.get(), address_, buffer, false))
        buffer.Clear();
    invoker.Invoke(
        [&] {
            // Checked again on the UI thread, where Abandon is called.
            if (!stop.stop_requested() && completion_)
                handlerMark_.Run([&] { completion_(buffer.Data(), a_, b_, c_); });
        },
        stop);
    // Set only after the invoke returns, so Finished implies the completion is done.
    finished_ = true;
}
