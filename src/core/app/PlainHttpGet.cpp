/*
 * Performs the blocking libcurl GET behind PlainHttpGet. GetOnce sets up one easy handle and
 * collects the body through AppendBody. It succeeds only on a 2xx status; on failure it hands back
 * the last response's Location so PlainHttpGet can try that address once.
 */
#include "core/app/PlainHttpGet.h"

#include <QStringList>

#include <curl/curl.h>

#include <memory>

namespace {
struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

// Must return the full byte count: libcurl treats a smaller return as an error and aborts the
// transfer.
size_t AppendBody(char* data, size_t size, size_t count, void* target)
{
    static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
    return size * count;
}

// curl_slist_append returns the list head, or a new head for an empty list. The old pointer is
// released before reset so it is not freed; on failure the list stays owned as it was.
bool AppendToList(HeaderList& list, const QByteArray& entry)
{
    curl_slist* grown = curl_slist_append(list.get(), entry.constData());
    if (!grown)
        return false;
    (void)list.release();
    list.reset(grown);
    return true;
}

// One GET; on failure, location receives the response's Location header.
bool GetOnce(const QString& address, QByteArray& body, QString& location)
{
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised || !address.toLower().startsWith("http://"))
        return false;
    EasyHandle curl(curl_easy_init());
    if (!curl)
        return false;
    const QByteArray url = address.toUtf8();
    HeaderList headers;
    if (!AppendToList(headers, "Content-Type: application/x-www-form-urlencoded")
        || !AppendToList(headers, "Accept-Language: en"))
        return false;
    // Tests and demos route the maker's host to a local server.
    HeaderList connectTo;
    // Each comma-separated entry becomes one CURLOPT_CONNECT_TO entry; when the variable is unset
    // the list stays null and no override applies.
    for (const QString& entry : qEnvironmentVariable("CLIPFOLIO_CONNECT_TO").split(',', Qt::SkipEmptyParts))
        if (!AppendToList(connectTo, entry.trimmed().toUtf8()))
            return false;
    CURL* h = curl.get();
    // FAILONERROR off keeps error responses readable so the status check below decides.
    // Redirections may lead only to http as well.
    const bool configured =
        curl_easy_setopt(h, CURLOPT_URL, url.constData()) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http") == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http") == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_FAILONERROR, 0L) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_USERAGENT,
                            "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; .NET CLR 1.1.4322)") == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get()) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_CONNECT_TO, connectTo.get()) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, AppendBody) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_WRITEDATA, &body) == CURLE_OK;
    if (!configured)
        return false;
    const CURLcode result = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    if (result == CURLE_OK && status >= 200 && status < 300)
        return true;
    // Any failed response may name a Location, not only a redirection.
    curl_header* header = nullptr;
    // Request -1 asks for the headers of the last request, the final response after any
    // redirections followed.
    if (curl_easy_header(h, "Location", 0, CURLH_HEADER, -1, &header) == CURLHE_OK && header && header->value)
        location = QString::fromUtf8(header->value).trimmed();
    return false;
}
} // namespace

bool PlainHttpGet(const QString& address, QByteArray& body)
{
    body.clear();
    QString location;
    if (GetOnce(address, body, location))
        return true;
    // The failed response's body was appended too, so it is dropped before the retry. The retry's
    // own Location is ignored, so at most two GETs run.
    body.clear();
    if (location.isEmpty())
        return false;
    QString ignored;
    if (GetOnce(location, body, ignored))
        return true;
    body.clear();
    return false;
}
