#include "core/search/SearchPages.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

// The patterns keep the meaning of the sites' lazy block patterns ("text.*?
// more text.*?..."), written so that no page can make them backtrack:
// - Every lazy gap ends at fixed text and everything after it again starts
//   with a lazy gap, so the first place the fixed text occurs is the only one
//   worth trying: each gap is an atomic group, and "(.*?)\"" is "([^\"]*+)\"".
// - For the same reason, when a block that has begun cannot be completed, no
//   later block can be either: (*COMMIT) after the opening text ends the
//   search instead of retrying from every later opening.
// The engine's match limit (its default, written out so that it stays) is set
// on top: a page that still takes too many steps, such as a block left open
// before megabytes of text, yields no records rather than stalling the thread.
namespace {
const QString kEngineLimits = QStringLiteral("(*LIMIT_MATCH=10000000)");

QRegularExpression PagePattern(const QString& pattern)
{
    QRegularExpression compiled(kEngineLimits + pattern, QRegularExpression::CaseInsensitiveOption
                                    | QRegularExpression::DotMatchesEverythingOption);
    compiled.optimize();
    return compiled;
}

const QRegularExpression& CommentPattern()
{
    static const QRegularExpression pattern = PagePattern(QStringLiteral("<!--(*COMMIT)(?>.*?-->)"));
    return pattern;
}

// Groups: 1 vid, 2 imgurl, 3 Title, 4 Description.
const QRegularExpression& YouTubeBlockPattern()
{
    static const QRegularExpression pattern = PagePattern(QStringLiteral(
        R"re(video-entry(*COMMIT)(?>.*?watch\?v=)([^"]*+)")re"
        R"re((?>.*?(?="http://i))"(http://i(?>.*?\.jpg(?=")))")re"
        R"re((?>.*?"video-long-title")(?>.*?title=")([^"]*+)")re"
        R"re((?>.*?"video-description">)\s*+([^<]*+)<)re"));
    return pattern;
}

// Groups: 1 vid, 2 Title, 3 Description, 4 fileurl, 5 imgurl.
const QRegularExpression& YahooBlockPattern()
{
    static const QRegularExpression pattern = PagePattern(QStringLiteral(
        R"re(\{(*COMMIT)(?>.*?"VideoID"\s*+:\s*+")([^"]*+)")re"
        R"re((?>.*?"originalTitle"\s*+:\s*+")([^"]*+)")re"
        R"re((?>.*?"originalDescription"\s*+:\s*+")([^"]*+)")re"
        R"re((?>.*?"ObjectUrl"\s*+:\s*+")([^"]*+)")re"
        R"re((?>.*?"ThumbnailURL"\s*+:\s*+")([^"]*+)")re"));
    return pattern;
}

const QRegularExpression& YouTubeNoResultsPattern()
{
    static const QRegularExpression pattern = PagePattern(QStringLiteral(R"re(No\s*+videos\s*+found\s*+for)re"));
    return pattern;
}

const QRegularExpression& YahooNoResultsPattern()
{
    static const QRegularExpression pattern = PagePattern(QStringLiteral("We did not find results for"));
    return pattern;
}

enum class Scan { Complete, EngineGaveUp };

// Hands the successive non-overlapping matches to take(match), which returns
// false to stop early.
template <typename Take>
Scan ForEachMatch(const QRegularExpression& pattern, const QString& text, Take take)
{
    qsizetype offset = 0;
    // The text's encoding is checked once, on the first match.
    auto options = QRegularExpression::NoMatchOption;
    for (;;) {
        const QRegularExpressionMatch match = pattern.match(text, offset, QRegularExpression::NormalMatch, options);
        if (!match.isValid())
            return Scan::EngineGaveUp;
        if (!match.hasMatch() || !take(match))
            return Scan::Complete;
        offset = std::max(match.capturedEnd(), offset + 1);
        options = QRegularExpression::DontCheckSubjectStringMatchOption;
    }
}

// Whether the pattern occurs in the text; also true when the engine gave up.
bool OccursOrGaveUp(const QRegularExpression& pattern, const QString& text)
{
    bool found = false;
    const Scan scan = ForEachMatch(pattern, text, [&](const QRegularExpressionMatch&) {
        found = true;
        return false;
    });
    return found || scan == Scan::EngineGaveUp;
}

// The records that fill() makes of the first `most` matches; none when the
// engine gave up.
template <typename Fill>
TVideoSearchResults CutRecords(const QRegularExpression& pattern, const QString& text, qsizetype most, Fill fill)
{
    TVideoSearchResults records;
    const Scan scan = ForEachMatch(pattern, text, [&](const QRegularExpressionMatch& block) {
        records.append(fill(block));
        return records.size() < most;
    });
    return scan == Scan::Complete ? records : TVideoSearchResults();
}

QString WithoutBackslashes(QString address)
{
    return address.remove(QLatin1Char('\\'));
}
} // namespace

std::optional<QString> SearchPageText(const QByteArray& body)
{
    const QString page = QString::fromUtf8(body);
    QString text;
    qsizetype kept = 0;
    const Scan scan = ForEachMatch(CommentPattern(), page, [&](const QRegularExpressionMatch& comment) {
        text += QStringView(page).sliced(kept, comment.capturedStart() - kept);
        kept = comment.capturedEnd();
        return true;
    });
    if (scan == Scan::EngineGaveUp)
        return std::nullopt;
    if (kept == 0)
        return page;
    text += QStringView(page).sliced(kept);
    return text;
}

TVideoSearchResults ParseYouTubePage(const QString& text, const QString& watchHost)
{
    return CutRecords(YouTubeBlockPattern(), text, std::numeric_limits<qsizetype>::max(),
                      [&](const QRegularExpressionMatch& block) {
                          TVideoSearchResult record;
                          record.sitetype = QStringLiteral("youtube");
                          record.vid = block.captured(1);
                          record.imgurl = block.captured(2);
                          record.Title = block.captured(3);
                          record.Description = block.captured(4);
                          if (!record.vid.isEmpty())
                              record.fileurl = YouTubeWatchAddress(watchHost, record.vid);
                          return record;
                      });
}

TVideoSearchResults ParseYahooPage(const QString& text)
{
    return CutRecords(YahooBlockPattern(), text, kYahooRecordsPerPage, [](const QRegularExpressionMatch& block) {
        TVideoSearchResult record;
        record.sitetype = QStringLiteral("yahoo");
        record.vid = block.captured(1);
        record.Title = block.captured(2);
        record.Description = block.captured(3);
        record.fileurl = WithoutBackslashes(block.captured(4));
        record.imgurl = WithoutBackslashes(block.captured(5));
        return record;
    });
}

bool YouTubeReportsNoResults(const QString& text)
{
    return OccursOrGaveUp(YouTubeNoResultsPattern(), text);
}

bool YahooReportsNoResults(const QString& text)
{
    return OccursOrGaveUp(YahooNoResultsPattern(), text);
}

QString YouTubeWatchAddress(const QString& host, const QString& vid)
{
    return QStringLiteral("http://") + host + QStringLiteral("/watch?v=") + vid;
}
