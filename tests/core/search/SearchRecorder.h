#pragma once
#include "core/search/SearchThread.h"

#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <mutex>

// Records the notifications of searches run with a DirectUiInvoker (so on
// their worker threads) and lets a test wait for them with a deadline.
class SearchRecorder {
public:
    SearchHandlers Handlers()
    {
        return {[this](const TVideoSearchResults& results, int serial) {
                    Add("page", [&] {
                        pages_.append(results);
                        serials_.append(serial);
                    });
                },
                [this](TSearchThread&) { Add("finish", [] {}); },
                [this](TSearchThread&) { Add("start", [] {}); }};
    }

    // Calls check under the lock whenever something arrives, until it is
    // true (true) or the time is up (false).
    template <typename Check>
    bool WaitUntil(Check check, std::chrono::milliseconds timeout = std::chrono::seconds(20))
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return check(); });
    }
    bool WaitForFinish() { return WaitUntil([this] { return events_.contains("finish"); }); }

    QStringList Events() const
    {
        std::lock_guard lock(mutex_);
        return events_;
    }
    QList<TVideoSearchResults> Pages() const
    {
        std::lock_guard lock(mutex_);
        return pages_;
    }
    QList<int> Serials() const
    {
        std::lock_guard lock(mutex_);
        return serials_;
    }
    // The identifiers of every delivered record, in delivery order.
    QStringList Vids() const
    {
        std::lock_guard lock(mutex_);
        QStringList vids;
        for (const TVideoSearchResults& page : pages_)
            for (const TVideoSearchResult& record : page)
                vids.append(record.vid);
        return vids;
    }

private:
    template <typename Change>
    void Add(const QString& event, Change change)
    {
        // Notified under the lock: once a waiter sees the finish, the worker
        // is done with this object.
        std::lock_guard lock(mutex_);
        events_.append(event);
        change();
        changed_.notify_all();
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    QStringList events_;
    QList<TVideoSearchResults> pages_;
    QList<int> serials_;
};
