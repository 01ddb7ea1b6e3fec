#pragma once
#include "core/app/ThreadGroup.h"
#include "core/app/UiInvoker.h"
#include "core/download/HttpClient.h"
#include "core/search/VideoSearchResult.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>

class TSearchThread;

// Handlers run on the UI thread (through the UiInvoker) while the worker
// waits. The page list is valid during the call only: copy what you need.
using SearchPageHandler = std::function<void(const TVideoSearchResults& results, int searchSerial)>;
using SearchNotifyHandler = std::function<void(TSearchThread& sender)>;

// The three notifications of a search; a handler that is not set is skipped.
struct SearchHandlers {
    SearchPageHandler OnSearchPage;
    SearchNotifyHandler OnSearchFinish;
    SearchNotifyHandler OnSearchStart;
};

// Abandons the search, joins its thread and deletes it.
struct SearchThreadDeleter {
    void operator()(TSearchThread* search) const;
};
// The owner's handle on a search: whoever starts a search owns it, and
// dropping the handle ends it (see ThreadGroup.h for keeping several).
template <typename Search = TSearchThread>
using SearchThreadPtr = std::unique_ptr<Search, SearchThreadDeleter>;
using SearchGroup = ThreadGroup<SearchThreadPtr<>>;

// One search on a worker thread the object owns: OnSearchStart first, then
// one OnSearchPage per delivered page, then exactly one OnSearchFinish,
// whatever ends the search (an exception from the search is logged), unless
// it is abandoned. Not reused.
class TSearchThread {
public:
    virtual ~TSearchThread() = default;
    TSearchThread(const TSearchThread&) = delete;
    TSearchThread& operator=(const TSearchThread&) = delete;

    // The creator's number, handed back with every page.
    int SearchSerial() const { return searchSerial_; }

    // UI thread: the search ends once the running request returns (it is not
    // interrupted) and delivers no page after this call; OnSearchFinish
    // still comes.
    void RequestStop() { stopRequested_ = true; }
    bool StopRequested() const { return stopRequested_ || abandon_.stop_requested(); }

    // UI thread: no handler is called after this, and the running request is
    // cut short. Dropping the owner's handle does this first.
    void Abandon() { abandon_.request_stop(); }

    // Pages read so far, and why the last failed page request failed (empty
    // when none did). Worker thread while it runs; read them in the handlers.
    int PagesRead() const { return pagesRead_; }
    const QString& LastFailure() const { return lastFailure_; }

    // True once OnSearchFinish has returned (or was skipped).
    bool Finished() const { return finished_; }

protected:
    TSearchThread(int searchSerial, SearchHandlers handlers, UiInvoker& invoker);
    // Takes a new search and starts its thread.
    template <typename Search>
    static SearchThreadPtr<Search> Launch(Search* search)
    {
        SearchThreadPtr<Search> owned(search);
        owned->Begin();
        return owned;
    }

    // Worker thread: the pages, between the start and finish notifications.
    virtual void Search() = 0;

    // Worker thread: fetches the address into the emptied buffer with the
    // thread's client; false when the fetch failed.
    bool FetchPage(const QString& address, MemorySink& buffer);
    // Worker thread: hands the page to OnSearchPage unless a stop was asked
    // for, then empties it.
    void DeliverPage(TVideoSearchResults& page);

private:
    friend struct SearchThreadDeleter;
    void Begin();
    void Run();
    void Notify(const std::function<void()>& call);

    const int searchSerial_;
    const SearchHandlers handlers_;
    UiInvoker& invoker_;
    HttpClient client_;
    std::atomic<bool> stopRequested_{false};
    std::stop_source abandon_;
    std::atomic<bool> finished_{false};
    int pagesRead_ = 0;
    QString lastFailure_;
    HandlerMark handlerMark_;
    std::jthread thread_; // joined by the deleter, before the derived search goes
};
