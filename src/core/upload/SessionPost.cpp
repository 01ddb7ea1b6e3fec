/*
 * Supplies the pieces every account post shares: the header constants, the client set-up before a
 * post, the post itself, the two encodings of form values, the site pattern options and the cookie
 * test.
 */
#include "core/upload/SessionPost.h"

#include <QUrl>

const char* const kBrowserUserAgent =
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; Mozilla/4.0 (compatible; MSIE 6.0; "
    "Windows NT 5.1; SV1) ; .NET CLR 1.1.4322; .NET CLR 2.0.50727)";
const char* const kPlainFormType = "application/x-www-form-urlencoded";
const char* const kUtf8FormType = "application/x-www-form-urlencoded;charset=utf-8";
const char* const kMultipartType = "multipart/form-data";

void PreparePost(HttpClient& client, const QString& contentType, SendLanguage language)
{
    // Clearing first keeps headers set for an earlier post on this client out of this one.
    client.ClearRequestHeaders();
    // Redirects are not followed, so callers can read a 303 status and its Location, as the upload
    // does.
    client.SetFollowRedirects(false);
    client.SetUserAgent(kBrowserUserAgent);
    client.SetReadTimeout(kPostReadTimeoutMs);
    client.SetContentType(contentType);
    if (language == SendLanguage::English)
        client.SetAcceptLanguage("en");
}

int PostForm(HttpClient& client, const QString& address, const QByteArray& body)
{
    MemorySink answer;
    client.Post(address, body, answer);
    return client.ResponseCode();
}

QByteArray FormValue(const QString& typed)
{
    // Spaces are excluded from percent-encoding and then turned into '+': "a b&c" becomes
    // "a+b%26c".
    return QUrl::toPercentEncoding(typed, " ").replace(' ', '+');
}

QByteArray RawValue(const QString& value)
{
    return value.toUtf8();
}

QRegularExpression SitePattern(const QString& pattern)
{
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption
                                           | QRegularExpression::DotMatchesEverythingOption);
}

bool SessionHasCookie(const HttpClient& client, const QString& name)
{
    // The store is tested before use, so a client without one gives false.
    return client.Cookies() && client.Cookies()->HasCookie(name);
}
