// Fuzz target for the search page parsers: any body must parse without a
// crash or a hang, and wherever the sites' original lazy patterns finish
// within their match limit, the parsers must find exactly what they find.
#include "core/search/SearchPages.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace {
// The originals backtrack badly on some inputs; a low match limit makes
// them give up there, and such inputs are not compared.
QRegularExpression Original(const char* pattern)
{
    return QRegularExpression(QStringLiteral("(*LIMIT_MATCH=200000)") + QString::fromLatin1(pattern),
                              QRegularExpression::CaseInsensitiveOption
                                  | QRegularExpression::DotMatchesEverythingOption);
}

const QRegularExpression kComment = Original(R"re(<\!--(.*?)-->)re");
const QRegularExpression kYouTube = Original(
    R"re(video-entry.*?watch\?v=(.*?)".*?"(http\:\/\/i.*?\.jpg)".*?"video-long-title".*?\s*title="(.*?)".*?"video-description">\s*(.*?)<)re");
const QRegularExpression kYahoo = Original(
    R"re({.*?"VideoID"\s*:\s*"(.*?)".*?"originalTitle"\s*:\s*"(.*?)".*?"originalDescription"\s*:\s*"(.*?)".*?"ObjectUrl"\s*:\s*"(.*?)".*?"ThumbnailURL"\s*:\s*"(.*?)")re");

// The groups of the first `most` matches; false when the engine gave up.
bool AllMatches(const QRegularExpression& pattern, const QString& text, int most, QList<QStringList>& found)
{
    qsizetype offset = 0;
    while (found.size() < most) {
        const QRegularExpressionMatch match = pattern.match(text, offset);
        if (!match.isValid())
            return false;
        if (!match.hasMatch())
            return true;
        found.append(match.capturedTexts().mid(1));
        offset = match.capturedEnd();
    }
    return true;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QString> text = SearchPageText(body);
    if (!text)
        return 0;
    const TVideoSearchResults youTube = ParseYouTubePage(*text, QStringLiteral("www.youtube.com"));
    const TVideoSearchResults yahoo = ParseYahooPage(*text);
    YouTubeReportsNoResults(*text);
    YahooReportsNoResults(*text);
    Check(yahoo.size() <= kYahooRecordsPerPage);

    QString originalText = QString::fromUtf8(body);
    QList<QStringList> expected;
    if (!AllMatches(kComment, originalText, INT32_MAX, expected))
        return 0;
    originalText.replace(kComment, QString());
    Check(originalText == *text);

    expected.clear();
    if (AllMatches(kYouTube, *text, INT32_MAX, expected)) {
        QList<QStringList> actual;
        for (const TVideoSearchResult& r : youTube)
            actual.append({r.vid, r.imgurl, r.Title, r.Description});
        Check(actual == expected);
    }
    expected.clear();
    if (AllMatches(kYahoo, *text, kYahooRecordsPerPage, expected)) {
        QList<QStringList> actual;
        for (const TVideoSearchResult& r : yahoo)
            actual.append({r.vid, r.Title, r.Description, r.fileurl, r.imgurl});
        for (QStringList& groups : expected) {
            groups[3].remove('\\');
            groups[4].remove('\\');
        }
        Check(actual == expected);
    }
    return 0;
}
