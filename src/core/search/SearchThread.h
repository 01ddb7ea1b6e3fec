#pragma once
#include "core/app/UiInvoker.h"
#include "core/download/HttpClient.h"
#include "core/search/VideoSearchResult.h"

#include <QString>

#include <atomic>
#include <functional>
#include <chrono>
#include <memory>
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

// One search on a worker thread of its own: OnSearchStart first, then one
// OnSearchPage per delivered page, then exactly one OnSearchFinish, whatever
// ends the search. The thread keeps the object alive until it is done; the
// owner's reference only serves to stop or detach it. Not reused.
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
    bool StopRequested() const { return stopRequested_; }

    // UI thread: no handler is called after this; a window detaches its
    // searches before it goes away.
    void Detach() { detached_ = true; }

    // Pages read so far, and why the last failed page request failed (empty
    // when none did). Worker thread while it runs; read them in the handlers.
    int PagesRead() const { return pagesRead_; }
    const QString& LastFailure() const { return lastFailure_; }

    // True once OnSearchFinish has returned (or was skipped).
    bool Finished() const { return finished_; }

protected:
    TSearchThread(int searchSerial, SearchHandlers handlers, UiInvoker& invoker);
    // Takes a new search and runs it on a thread of its own, which holds a
    // reference until it is done.
    template <typename Search>
    static std::shared_ptr<Search> Launch(Search* search)
    {
        std::shared_ptr<Search> owned(search);
        RunOnNewThread(owned);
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
    static void RunOnNewThread(std::shared_ptr<TSearchThread> search);
    void Run();
    void Notify(const std::function<void()>& call);

    const int searchSerial_;
    const SearchHandlers handlers_;
    UiInvoker& invoker_;
    HttpClient client_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> detached_{false};
    std::atomic<bool> finished_{false};
    int pagesRead_ = 0;
    QString lastFailure_;
};

// Blocks until the search's thread has let go of the search, its very last
// act, so that the owner may then tear down what the search used (the
// invoker, the process). Call with the owner's reference once the search has
// finished or been detached. Takes the owner's own pointer type, since a
// converted copy would hold a reference of its own.
template <typename Search>
void WaitForSearchThread(const std::shared_ptr<Search>& search)
{
    // The thread is detached, so there is nothing to join: its reference
    // going away is the sign it is done.
    while (search.use_count() > 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}
