/*
 * Fetches a page through a fresh client on the caller's cookie store and returns the first capture
 * of the index-th match of a site pattern. It returns empty when the page is empty, the index is
 * negative or there are too few matches.
 */
#include "core/upload/WebSession.h"

#include "core/download/FetchUrl.h"
#include "core/upload/SessionPost.h"

QString ReadPageToken(const HttpClient& client, const QString& address, const QString& pattern, int index)
{
    HttpClient reader(client.Cookies());
    MemorySink body;
    // On the active fetch list, so that Skip and Stop abort a slow page too.
    FetchUrl(&reader, address, body, true);
    if (body.Data().isEmpty() || index < 0)
        return {};
    QString page = QString::fromUtf8(body.Data());
    static const QRegularExpression comment = SitePattern(R"(<!--(.*?)-->)");
    // Commented-out markup is dropped first, so a token inside it never counts as a match.
    page.remove(comment);
    const QRegularExpression expression = SitePattern(pattern);
    int matchIndex = 0;
    // Matches are counted from 0: for index 1 the first match is skipped and the second one's
    // group 1 is returned.
    for (QRegularExpressionMatchIterator it = expression.globalMatch(page); it.hasNext(); ++matchIndex) {
        const QRegularExpressionMatch match = it.next();
        if (matchIndex == index)
            return match.captured(1);
    }
    return {};
}
