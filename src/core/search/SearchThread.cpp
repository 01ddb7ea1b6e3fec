#include "core/search/SearchThread.h"

#include "core/download/FetchUrl.h"

#include <thread>

TSearchThread::TSearchThread(int searchSerial, SearchHandlers handlers, UiInvoker& invoker)
    : searchSerial_(searchSerial), handlers_(std::move(handlers)), invoker_(invoker)
{
    // Pages are read one at a time, far apart: no connection is kept.
    client_.SetReuseConnection(false);
}

void TSearchThread::RunOnNewThread(std::shared_ptr<TSearchThread> search)
{
    std::thread([search = std::move(search)] { search->Run(); }).detach();
}

void TSearchThread::Run()
{
    Notify([this] {
        if (handlers_.OnSearchStart)
            handlers_.OnSearchStart(*this);
    });
    Search();
    Notify([this] {
        if (handlers_.OnSearchFinish)
            handlers_.OnSearchFinish(*this);
    });
    finished_ = true;
}

void TSearchThread::Notify(const std::function<void()>& call)
{
    if (detached_)
        return;
    invoker_.Invoke([&] {
        // Checked again on the UI thread, where Detach is called.
        if (!detached_)
            call();
    });
}

bool TSearchThread::FetchPage(const QString& address, MemorySink& buffer)
{
    if (buffer.Clear() && FetchUrl(&client_, address, buffer, false)) {
        ++pagesRead_;
        return true;
    }
    lastFailure_ = address + ": " + (client_.ErrorText().isEmpty() ? QString("not fetched") : client_.ErrorText());
    return false;
}

void TSearchThread::DeliverPage(TVideoSearchResults& page)
{
    Notify([&] {
        // A stop asked for while this page was on its way wins.
        if (!stopRequested_ && handlers_.OnSearchPage)
            handlers_.OnSearchPage(page, searchSerial_);
    });
    page.clear();
}
