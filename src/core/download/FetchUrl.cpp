/*
 * Fetches an http address into a sink and follows Location answers itself, up to a fixed number of
 * steps. Each step uses the given client, or a fresh one that follows redirects, and sets the
 * fixed request headers on it. It also registers that client for abort when asked. When a step
 * fails but names a Location, the sink is cleared and the next step runs on a new client carrying
 * over the caller's settings.
 */
#include "core/download/FetchUrl.h"

#include "core/download/ActiveFetches.h"

#include <memory>

const char* const kFetchUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; .NET CLR 1.1.4322)";
const char* const kFetchContentType = "application/x-www-form-urlencoded";
const char* const kFetchAcceptLanguage = "en";

namespace {
// Bounds a chain of Location answers, which could otherwise point at each
// other forever.
constexpr int kMaxLocationSteps = 20;

bool FetchWithin(HttpClient* client, const QString& address, HttpSink& body, bool registerActive, int stepsLeft,
                 QString& failure)
{
    // Only plain http is accepted; the scheme check ignores letter case.
    if (!address.toLower().startsWith("http://")) {
        failure = "Not an http address: " + address;
        return false;
    }
    std::unique_ptr<HttpClient> fresh;
    if (!client) {
        fresh = std::make_unique<HttpClient>();
        fresh->SetFollowRedirects(true);
        client = fresh.get();
    }
    client->SetUserAgent(kFetchUserAgent);
    client->SetContentType(kFetchContentType);
    client->SetAcceptLanguage(kFetchAcceptLanguage);

    const ActiveFetchRegistration registration(*client, registerActive);
    if (client->Get(address, body))
        return true;
    failure = client->ErrorText();
    const QString location = client->ResponseLocation();
    // The chain ends when no Location came back, the steps ran out, or a disconnect was requested,
    // so Skip or Stop also ends the redirects.
    if (location.isEmpty() || stepsLeft == 0 || client->DisconnectRequested())
        return false;
    // A fresh client needs no copy: the nested call makes its own.
    std::unique_ptr<HttpClient> next;
    if (!fresh) {
        next = std::make_unique<HttpClient>();
        next->SetFollowRedirects(client->FollowRedirects());
        next->SetNotifications(client->Notifications());
        next->SetStopToken(client->StopToken());
        next->SetReadTimeout(client->ReadTimeout());
        next->SetTotalTimeout(client->TotalTimeout());
    }
    // The failed answer may already have written to the sink, so it is emptied before the next
    // address is fetched.
    if (!body.Clear()) {
        failure = "Cannot restart the body: " + body.ErrorString();
        return false;
    }
    return FetchWithin(next.get(), location, body, registerActive, stepsLeft - 1, failure);
}
} // namespace

bool FetchUrl(HttpClient* client, const QString& address, HttpSink& body, bool registerActive, QString* failure)
{
    QString reason;
    // Starting at 20 and stopping at 0 allows up to 21 requests: the first one plus 20 Location
    // steps.
    const bool fetched = FetchWithin(client, address, body, registerActive, kMaxLocationSteps, reason);
    // The failure text is optional and is set to empty on success.
    if (failure)
        *failure = fetched ? QString() : reason;
    return fetched;
}
