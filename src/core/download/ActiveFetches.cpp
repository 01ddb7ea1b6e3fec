#include "core/download/ActiveFetches.h"

#include "core/download/HttpClient.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {
struct ActiveList {
    std::mutex mutex;
    std::vector<HttpClient*> clients; // a client appears once per registration
};

ActiveList& Active()
{
    static ActiveList list;
    return list;
}
} // namespace

void AddActiveFetch(HttpClient& client)
{
    ActiveList& active = Active();
    std::lock_guard lock(active.mutex);
    active.clients.push_back(&client);
}

void RemoveActiveFetch(HttpClient& client)
{
    ActiveList& active = Active();
    std::lock_guard lock(active.mutex);
    const auto found = std::find(active.clients.begin(), active.clients.end(), &client);
    if (found != active.clients.end())
        active.clients.erase(found);
}

void AbortActiveFetches()
{
    ActiveList& active = Active();
    // Disconnect only raises a flag, so it is safe under the lock, and the
    // lock keeps every listed client alive meanwhile.
    std::lock_guard lock(active.mutex);
    for (HttpClient* client : active.clients)
        client->Disconnect();
}

ActiveFetchRegistration::ActiveFetchRegistration(HttpClient& client, bool active)
    : client_(active ? &client : nullptr)
{
    if (!client_)
        return;
    client_->HoldAbortable();
    AddActiveFetch(*client_);
}

ActiveFetchRegistration::~ActiveFetchRegistration()
{
    if (!client_)
        return;
    RemoveActiveFetch(*client_);
    client_->ReleaseAbortable();
}
