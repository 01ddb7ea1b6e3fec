#include "core/search/SearchPages.h"

#include "core/download/PagePatterns.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

// The patterns follow the rules of PagePatterns.h. For the same reason as
// there, when a block that has begun cannot be completed, no later block can
// be either. A page that takes too many steps, such as a block left open
// before megabytes of text, yields no records rather than stalling the thread.
namespace {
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

// Whether the pattern occurs in the text; also true when the engine gave up.
bool OccursOrGaveUp(const QRegularExpression& pattern, const QString& text)
{
    bool found = false;
    const PageScan scan = ForEachPageMatch(pattern, text, [&](const QRegularExpressionMatch&) {
        found = true;
        return false;
    });
    return found || scan == PageScan::EngineGaveUp;
}

// The records that fill() makes of the first `most` matches; none when the
// engine gave up.
template <typename Fill>
TVideoSearchResults CutRecords(const QRegularExpression& pattern, const QString& text, qsizetype most, Fill fill)
{
    TVideoSearchResults records;
    const PageScan scan = ForEachPageMatch(pattern, text, [&](const QRegularExpressionMatch& block) {
        records.append(fill(block));
        return records.size() < most;
    });
    return scan == PageScan::Complete ? records : TVideoSearchResults();
}

QString WithoutBackslashes(QString address)
{
    return address.remove(QLatin1Char('\\'));
}
} // namespace

std::optional<QString> SearchPageText(const QByteArray& body)
{
    return PageTextWithoutComments(body);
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
