#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>

// An event that stays signalled until Reset, like the platform's manual-reset
// event objects. Safe to use from any thread.
class ManualResetEvent {
public:
    explicit ManualResetEvent(bool signalled = false) : signalled_(signalled) {}

    // Notifies under the lock, so a waiter that returns may destroy the
    // event at once without racing the notification.
    void Set()
    {
        std::lock_guard lock(mutex_);
        signalled_ = true;
        cv_.notify_all();
    }
    void Reset()
    {
        std::lock_guard lock(mutex_);
        signalled_ = false;
    }
    bool IsSet() const
    {
        std::lock_guard lock(mutex_);
        return signalled_;
    }
    void Wait()
    {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [this] { return signalled_; });
    }
    // True when signalled within the time-out.
    bool WaitFor(std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, timeout, [this] { return signalled_; });
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool signalled_;
};
