/*
 * Turns an HTTP client's begin, progress and end notifications into Event records. Each record is
 * appended under a mutex, so callbacks from transfer threads and reads from the test thread see a
 * consistent list. Events returns a copy taken under the lock.
 */
#include "support/TransferRecorder.h"

TransferNotifications TransferRecorder::Notifications()
{
    TransferNotifications notifications;
    // Each lambda captures this, so the recorder must outlive every client holding these
    // notifications.
    notifications.OnTransferBegin = [this](HttpClient& sender, TransferDirection direction, int64_t total) {
        Add({Kind::Begin, direction, total, &sender});
    };
    notifications.OnTransferProgress = [this](HttpClient& sender, TransferDirection direction, int64_t count) {
        Add({Kind::Progress, direction, count, &sender});
    };
    notifications.OnTransferEnd = [this](HttpClient& sender, TransferDirection direction) {
        // End carries no number, so its Value is recorded as 0.
        Add({Kind::End, direction, 0, &sender});
    };
    return notifications;
}

QList<TransferRecorder::Event> TransferRecorder::Events() const
{
    std::lock_guard lock(mutex_);
    return events_;
}

QList<TransferRecorder::Event> TransferRecorder::Events(TransferDirection direction) const
{
    QList<Event> selected;
    // Filters a locked snapshot, so the mutex is not held while filtering.
    for (const Event& event : Events())
        if (event.Direction == direction)
            selected.append(event);
    return selected;
}

void TransferRecorder::Add(Event event)
{
    std::lock_guard lock(mutex_);
    events_.append(event);
}
