#pragma once
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <utility>
#include <vector>

// The background threads one window or command started: thumbnail fetches
// (GetFileGroup), searches (SearchGroup). Hold it as a member, declared after
// the invoker and everything the threads' handlers use, so that it goes
// first:
//
//     QtUiInvoker invoker_{this};
//     GetFileGroup thumbnails_;
//     SearchGroup searches_;
//     ...
//     thumbnails_.Add(StartGetFile(nullptr, address, row, 0, 0, completion, invoker_));
//
// Destroying it (or Clear) abandons every thread, so no handler runs after
// that and running requests are cut short, then joins them. Threads that
// have finished are dropped whenever another one is added. Use it on the UI
// thread only, and never destroy it from one of its threads' own handlers
// (that handler's thread waits for the handler: close the window with
// deleteLater instead).
//
// Ptr is an owning pointer to a thread object with Abandon() and Finished()
// whose destruction joins the thread.
template <typename Ptr>
class ThreadGroup {
public:
    ThreadGroup() = default;
    ~ThreadGroup() { Clear(); }
    ThreadGroup(const ThreadGroup&) = delete;
    ThreadGroup& operator=(const ThreadGroup&) = delete;

    // Takes the thread; returns it, for stopping it or reading its serial.
    template <typename Started>
    auto& Add(Started thread)
    {
        std::erase_if(threads_, [](const Ptr& t) { return t->Finished(); });
        auto& added = *thread;
        threads_.push_back(std::move(thread));
        return added;
    }

    // All threads wind down together, then each is joined.
    void Clear()
    {
        for (const Ptr& thread : threads_)
            thread->Abandon();
        threads_.clear();
    }

    // Threads not yet finished.
    std::size_t Running() const
    {
        return std::count_if(threads_.begin(), threads_.end(), [](const Ptr& t) { return !t->Finished(); });
    }

private:
    std::vector<Ptr> threads_;
};

// Worn by a thread object around its handler calls, so that destroying the
// object from inside one of them (which would wait for itself) stops the
// program with a clear message instead of hanging.
class HandlerMark {
public:
    template <typename Fn>
    void Run(const Fn& handler)
    {
        inside_ = std::this_thread::get_id();
        handler();
        inside_ = std::thread::id();
    }
    void CheckNotInside(const char* what) const
    {
        if (inside_.load() == std::this_thread::get_id())
            qFatal("%s was destroyed from one of its own handlers; destroy it later (deleteLater)", what);
    }

private:
    std::atomic<std::thread::id> inside_{};
};
