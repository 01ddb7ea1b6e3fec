/*
 * Builds one libcurl share that holds cookies, locked through mutexes the store owns, and reads
 * the held cookie names back through a short-lived easy handle attached to that share.
 */
#include "core/download/CookieStore.h"

CookieStore::CookieStore()
{
    if (!EnsureCurlInitialised())
        return;
    CurlShare share(curl_share_init());
    if (!share)
        return;
    // If any option fails, share_ stays null instead of holding a partly configured share. The
    // callbacks receive this store as userdata; share_ is declared after locks_, so it is cleaned
    // up before the mutexes it uses.
    const bool configured = curl_share_setopt(share.get(), CURLSHOPT_LOCKFUNC, &CookieStore::LockShared) == CURLSHE_OK
        && curl_share_setopt(share.get(), CURLSHOPT_UNLOCKFUNC, &CookieStore::UnlockShared) == CURLSHE_OK
        && curl_share_setopt(share.get(), CURLSHOPT_USERDATA, this) == CURLSHE_OK
        && curl_share_setopt(share.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE) == CURLSHE_OK;
    if (configured)
        share_ = std::move(share);
}

void CookieStore::LockShared(CURL*, curl_lock_data data, curl_lock_access, void* store)
{
    // Each kind of shared data has its own mutex, found by its curl_lock_data value; read and
    // write access take the same exclusive lock.
    static_cast<CookieStore*>(store)->locks_.at(size_t(data)).lock();
}

void CookieStore::UnlockShared(CURL*, curl_lock_data data, void* store)
{
    static_cast<CookieStore*>(store)->locks_.at(size_t(data)).unlock();
}

QStringList CookieStore::CookieNames() const
{
    QStringList names;
    // The cookie list is read through an easy handle attached to the share.
    CurlEasy reader(share_ ? curl_easy_init() : nullptr);
    if (!reader || curl_easy_setopt(reader.get(), CURLOPT_SHARE, share_.get()) != CURLE_OK)
        return names;
    curl_slist* cookies = nullptr;
    if (curl_easy_getinfo(reader.get(), CURLINFO_COOKIELIST, &cookies) != CURLE_OK)
        return names;
    // Frees the list libcurl handed back once the loop has copied the names out.
    const CurlSlist owner(cookies);
    // Netscape cookie lines: domain, subdomains, path, secure, expiry, name, value.
    constexpr int kNameField = 5;
    for (const curl_slist* line = cookies; line; line = line->next) {
        const QList<QByteArray> fields = QByteArray(line->data).split('\t');
        // Lines with fewer than six tab-separated fields are skipped.
        if (fields.size() > kNameField)
            names.append(QString::fromUtf8(fields[kNameField]));
    }
    return names;
}

bool CookieStore::HasCookie(const QString& name) const
{
    return CookieNames().contains(name, Qt::CaseInsensitive);
}
