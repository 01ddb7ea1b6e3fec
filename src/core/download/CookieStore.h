#pragma once
#include "core/download/CurlHandles.h"

#include <QString>
#include <QStringList>

#include <curl/curl.h>

#include <array>
#include <mutex>

// The cookies of one session, shared by every HTTP client made with it: one
// libcurl share per store. Clients hold the store by shared_ptr, so it lives
// as long as the last client using it. Safe to use from several threads.
class CookieStore {
public:
    CookieStore();
    CookieStore(const CookieStore&) = delete;
    CookieStore& operator=(const CookieStore&) = delete;

    // Null when libcurl could not make the share; clients then keep cookies
    // of their own.
    CURLSH* Share() const { return share_.get(); }

    // Names of the cookies held, in the order libcurl keeps them.
    QStringList CookieNames() const;
    // Whether a cookie of that name is held (names compared without regard
    // to letter case).
    bool HasCookie(const QString& name) const;

private:
    static void LockShared(CURL*, curl_lock_data data, curl_lock_access, void* store);
    static void UnlockShared(CURL*, curl_lock_data data, void* store);

    // libcurl asks for one lock per kind of shared data.
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks_;
    CurlShare share_;
};
