/*
 * Implements the bounded hand-off with one mutex and one condition variable. It is notified on
 * every push, pop and close, so a waiter on either side rechecks its condition.
 */
#include "core/convert/FrameQueue.h"

bool FrameQueue::Push(Entry entry)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return closed_ || entries_.size() < capacity_; });
    if (closed_)
        return false;
    entries_.push_back(std::move(entry));
    changed_.notify_all();
    return true;
}

std::optional<FrameQueue::Entry> FrameQueue::Pop()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return closed_ || !entries_.empty(); });
    // After a close, entries still queued are handed out; only an empty queue makes Pop return
    // none.
    if (entries_.empty())
        return std::nullopt;
    Entry entry = std::move(entries_.front());
    entries_.pop_front();
    changed_.notify_all();
    return entry;
}

void FrameQueue::Close(const QString& error)
{
    std::lock_guard lock(mutex_);
    // Only the first Close records its error text; later calls leave it as it was.
    if (!closed_)
        error_ = error;
    closed_ = true;
    changed_.notify_all();
}

QString FrameQueue::Error() const
{
    std::lock_guard lock(mutex_);
    return error_;
}
