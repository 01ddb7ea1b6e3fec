#include "core/search/SearchThread.h"

#include "core/app/Log.h"
#include "core/download/FetchUrl.h"

#include <exception>

void SearchThreadDeleter::operator()(TSearchThread* search) const
{
    search->handlerMark_.CheckNotInside("A search");
    search->Abandon();
    if (search->thread_.joinable())
        search->thread_.join();
    delete search;
}

TSearchThread::TSearchThread(int searchSerial, SearchHandlers handlers, UiInvoker& invoker)
    : searchSerial_(searchSerial), handlers_(std::move(handlers)), invoker_(invoker)
{
    // Pages are read one at a time, far apart: no connection is kept.
    client_.SetReuseConnection(false);
    client_.SetStopToken(abandon_.get_token());
}

void TSearchThread::Begin()
{
    thread_ = std::jthread([this] { Run(); });
}

void TSearchThread::Run()
{
    Notify([this] {
        if (handlers_.OnSearchStart)
            handlers_.OnSearchStart(*this);
    });
    // A page that breaks the reading (e.g. memory running out) ends this
    // search only, with its finish and a log line, never the process.
    QString failure;
    try {
        Search();
    } catch (const std::exception& error) {
        failure = QString::fromLocal8Bit(error.what());
    } catch (...) {
        failure = "unknown error";
    }
    if (!failure.isEmpty())
        invoker_.Invoke([&] { AddLogLine("Search ended by an error: " + failure); }, abandon_.get_token());
    Notify([this] {
        if (handlers_.OnSearchFinish)
            handlers_.OnSearchFinish(*this);
    });
    finished_ = true;
}

void TSearchThread::Notify(const std::function<void()>& call)
{
    const std::stop_token abandoned = abandon_.get_token();
    invoker_.Invoke(
        [&] {
            // Checked again on the UI thread, where Abandon is called.
            if (!abandoned.stop_requested())
                handlerMark_.Run(call);
        },
        abandoned);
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
