#pragma once
#include "core/download/HttpClient.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

// How the account operations post their forms (see WebSession.h).

extern const char* const kBrowserUserAgent;
extern const char* const kPlainFormType;   // sign-in, birth date, information
extern const char* const kUtf8FormType;    // delete, password
extern const char* const kMultipartType;   // upload
inline constexpr int kPostReadTimeoutMs = 1800000; // 30 minutes

enum class SendLanguage { No, English };

// Clears the client's request headers and sets it up for one post: no
// redirection following, the browser user agent, the post read time-out,
// the content type and, when asked, Accept-Language "en".
void PreparePost(HttpClient& client, const QString& contentType, SendLanguage language);

// Posts a form body and returns the status of the answer (0 when none came).
// A failed post is not an error here: callers judge the status.
int PostForm(HttpClient& client, const QString& address, const QByteArray& body);

// A value the user typed, encoded for a form body: UTF-8, percent-encoded,
// spaces as "+".
QByteArray FormValue(const QString& typed);
// A code, identifier or token, inserted as it stands.
QByteArray RawValue(const QString& value);

// A pattern for the site's pages and addresses: matched without regard to
// letter case, "." matching line breaks.
QRegularExpression SitePattern(const QString& pattern);

// Whether the client's session holds the cookie (name without regard to
// case); false for a client without a cookie store.
bool SessionHasCookie(const HttpClient& client, const QString& name);
