#pragma once
class HttpClient;

// The process-wide list of clients whose transfers the user may abort (Skip
// and Stop). It holds references only; whoever made a client owns it and
// takes it off the list before releasing it. Every access holds one lock;
// any thread.
void AddActiveFetch(HttpClient& client);
void RemoveActiveFetch(HttpClient& client);
// Disconnects every client on the list (UI thread, from Skip).
void AbortActiveFetches();

// Keeps a client on the list for its lifetime when asked to, holding it
// abortable meanwhile: an abort that comes between the registration and the
// start of a transfer is not forgotten. Registrations of one client nest.
class ActiveFetchRegistration {
public:
    ActiveFetchRegistration(HttpClient& client, bool active);
    ~ActiveFetchRegistration();
    ActiveFetchRegistration(const ActiveFetchRegistration&) = delete;
    ActiveFetchRegistration& operator=(const ActiveFetchRegistration&) = delete;

private:
    HttpClient* client_; // null when not registered
};
