#pragma once
#include "core/convert/FfmpegHandles.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

// Decoded frames on their way from the decoding thread to the encoding
// thread, bounded so that the decoder stays at most a few frames ahead (each
// queued picture holds one of the decoder's buffers). One thread pushes, one
// pops; either may close the queue, which wakes the other.
class FrameQueue {
public:
    struct Entry {
        int Pipeline = -1;
        FramePtr Frame; // null: that pipeline's decoder has ended
    };

    explicit FrameQueue(size_t capacity) : capacity_(capacity) {}

    // Waits for room; false once the queue is closed (the entry is dropped).
    bool Push(Entry entry);
    // Waits for an entry; none once the queue is closed and emptied.
    std::optional<Entry> Pop();
    // No more pushes: Pop drains what is left, then returns none. `error`
    // (empty when the producer simply ended) is kept for Error().
    void Close(const QString& error = {});
    QString Error() const;

private:
    const size_t capacity_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Entry> entries_;
    bool closed_ = false;
    QString error_;
};
