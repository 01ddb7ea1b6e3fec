#pragma once
#include "core/download/TransferNotifications.h"

#include <QList>

#include <mutex>

// Records the transfer notifications of HTTP clients, for tests.
class TransferRecorder {
public:
    enum class Kind { Begin, Progress, End };
    struct Event {
        Kind What;
        TransferDirection Direction;
        int64_t Value; // total for Begin, count for Progress, 0 for End
        const HttpClient* Sender;
    };

    // Notifications that append to this recorder; it must outlive the clients using them.
    TransferNotifications Notifications();

    QList<Event> Events() const;
    // The events of one direction only.
    QList<Event> Events(TransferDirection direction) const;

private:
    void Add(Event event);

    mutable std::mutex mutex_;
    QList<Event> events_;
};
