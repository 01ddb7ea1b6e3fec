/*
 * Tests the search-page parsers on pages built by the fake page helpers. YouTube blocks become
 * records in page order, with a watch address on kHost. Yahoo blocks are capped at
 * kYahooRecordsPerPage with backslashes taken out of their addresses. Whole HTML comments hide
 * results, and the no-results phrases are recognized in any letter case. Every body first goes
 * through SearchPageText, and the helpers below turn a missing text into an empty list. Hostile
 * and oversized pages must finish and give all or nothing. Random pages must give the same records
 * as the lazy reference patterns.
 */
#include "core/search/SearchPages.h"

#include "support/FakeSearchPages.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace FakeSearchPages;

namespace {
const QString kHost = "www.youtube.com";

TVideoSearchResults ParseYouTubeBody(const QByteArray& body)
{
    const std::optional<QString> text = SearchPageText(body);
    // A body that SearchPageText cannot turn into text gives an empty list, the same as a page
    // with no matches.
    return text ? ParseYouTubePage(*text, kHost) : TVideoSearchResults();
}

TVideoSearchResults ParseYahooBody(const QByteArray& body)
{
    const std::optional<QString> text = SearchPageText(body);
    return text ? ParseYahooPage(*text) : TVideoSearchResults();
}

// Keeps page order, so whole identifier lists can be compared in one check.
QStringList VidsOf(const TVideoSearchResults& records)
{
    QStringList vids;
    for (const TVideoSearchResult& record : records)
        vids.append(record.vid);
    return vids;
}
} // namespace

TEST(SearchPages, YouTubeBlocksGiveRecordsInPageOrder)
{
    // The second block puts a double quote inside the title and a newline inside the description,
    // so both end rules are exercised.
    const QByteArray page = YouTubePage({"abc123"}) + YouTubeBlock("déf", "Grüße & \"more\"", "Zwei\nZeilen");
    const TVideoSearchResults records = ParseYouTubeBody(page);
    ASSERT_EQ(records.size(), 2);
    const TVideoSearchResult& first = records[0];
    EXPECT_EQ(first.sitetype, "youtube");
    EXPECT_EQ(first.vid, "abc123");
    EXPECT_EQ(first.imgurl, "http://i.ytimg.example/vi/abc123/default.jpg");
    EXPECT_EQ(first.Title, "Title abc123");
    EXPECT_EQ(first.Description, "About abc123");
    EXPECT_EQ(first.fileurl, "http://www.youtube.com/watch?v=abc123");
    // The YouTube parser fills no duration.
    EXPECT_TRUE(first.Duration.isEmpty());
    // UTF-8 text is decoded; a title ends at its first double quote, a
    // description at the first "<" after the white space that opens it.
    EXPECT_EQ(records[1].vid, "déf");
    EXPECT_EQ(records[1].Title, "Grüße & ");
    EXPECT_EQ(records[1].Description, "Zwei\nZeilen");
}

TEST(SearchPages, YouTubeBlockWithEmptyIdentifierHasNoWatchAddress)
{
    const TVideoSearchResults records = ParseYouTubeBody(YouTubeBlock(""));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].vid, "");
    // An empty identifier gives no address at all, not a bare "watch?v=".
    EXPECT_EQ(records[0].fileurl, "");
    // The fake block builds its title as "Title " plus the identifier, so only the prefix is left.
    EXPECT_EQ(records[0].Title, "Title ");
}

TEST(SearchPages, CommentsHideResults)
{
    // One comment has spaces inside its markers and the other has none; both hide what they
    // enclose.
    const QByteArray page = "<!-- " + YouTubeBlock("hidden1") + " -->" + YouTubeBlock("shown")
        + "<!--" + YahooBlock("hidden2") + "-->";
    EXPECT_EQ(VidsOf(ParseYouTubeBody(page)), QStringList{"shown"});
    EXPECT_TRUE(ParseYahooBody(page).isEmpty());
    // Only whole comments go: an opening without its end stays text.
    EXPECT_EQ(VidsOf(ParseYouTubeBody(YouTubeBlock("a") + "<!-- open " + YouTubeBlock("b"))), QStringList({"a", "b"}));
}

TEST(SearchPages, YahooTakesTheFirstTwentyBlocksWithoutBackslashes)
{
    // 35 identifiers "y-1-1" onward, more than the cap, so only the first kYahooRecordsPerPage
    // should come back.
    const QStringList vids = PageVids("y", 1, 35);
    const TVideoSearchResults records = ParseYahooBody(YahooPage(vids));
    EXPECT_EQ(VidsOf(records), vids.mid(0, kYahooRecordsPerPage));
    const TVideoSearchResult& first = records.first();
    EXPECT_EQ(first.sitetype, "yahoo");
    EXPECT_EQ(first.Title, "Title y-1-1");
    EXPECT_EQ(first.Description, "About y-1-1");
    EXPECT_EQ(first.fileurl, YahooFileAddress("y-1-1"));
    EXPECT_EQ(first.imgurl, YahooThumbnailAddress("y-1-1"));
    // The parser removes backslashes from addresses, the same removal the reference applies to
    // groups 3 and 4 below.
    EXPECT_FALSE(first.fileurl.contains('\\'));
}

TEST(SearchPages, NoResultsTextsInAnyLetterCaseAndSpacing)
{
    struct Case {
        const char* text;
        bool youTube;
        bool yahoo;
    };
    // YouTube's phrase allows any white space, or none, between its words, but not a tag or the
    // singular "video". Yahoo's phrase is case-blind, but a doubled space breaks it. An empty text
    // matches neither.
    const Case cases[] = {
        {"No videos found for \"x\"", true, false},
        {"<b>NO</b>videos found for", false, false},
        {"no\n\t VIDEOS   found\r\nFOR", true, false},
        {"Novideosfoundfor", true, false},
        {"No video found for", false, false},
        {"We did not find results for x", false, true},
        {"we DID NOT find RESULTS for", false, true},
        {"We did not find  results for", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(YouTubeReportsNoResults(c.text), c.youTube) << c.text;
        EXPECT_EQ(YahooReportsNoResults(c.text), c.yahoo) << c.text;
    }
}

// Pages are outside input: none of these may hang or crash the parsers.
// A pattern that backtracked would not finish before the test's time-out.
TEST(SearchPages, HostilePagesAreParsedOrYieldNothing)
{
    QByteArray big;
    // Appends numbered blocks padded with 200 spaces until the body reaches 6 MiB; more than 10000
    // records must come back.
    for (int i = 0; big.size() < 6 * 1024 * 1024; ++i)
        big += YouTubeBlock(QString("v%1").arg(i)) + QByteArray(200, ' ');
    EXPECT_GT(ParseYouTubeBody(big).size(), 10000);

    QByteArray unclosed;
    for (int i = 0; i < 20000; ++i)
        unclosed += "<div class=\"video-entry\"><a href=\"/watch?v=x\"> \"http://i.jpg\" {\"VideoID\":\"a\" <!-- ";
    EXPECT_TRUE(ParseYouTubeBody(unclosed).isEmpty());
    EXPECT_TRUE(ParseYahooBody(unclosed).isEmpty());
    // replace changes unclosed in place, so the Yahoo check on the next line also runs on the body
    // with the openings removed.
    EXPECT_TRUE(ParseYouTubeBody(unclosed.replace("<!-- ", "")).isEmpty());
    EXPECT_TRUE(ParseYahooBody(unclosed).isEmpty());

    // Every piece of each pattern many times over, the last one only before
    // the others: a backtracking engine would try every way of combining them.
    const QByteArray bait = "video-entry" + QByteArray("watch?v=\"").repeated(3000)
        + QByteArray("\"http://i.jpg\"").repeated(3000) + "\"video-description\">x<"
        + QByteArray("\"video-long-title\" title=\"\"").repeated(3000) + QByteArray(100000, ' ');
    EXPECT_TRUE(ParseYouTubeBody(bait).isEmpty());
    const QByteArray yahooBait = "{" + QByteArray("\"VideoID\" : \"\"").repeated(3000)
        + QByteArray("\"originalTitle\":\"\"").repeated(3000) + "\"ThumbnailURL\":\"\""
        + QByteArray("\"originalDescription\":\"\"\"ObjectUrl\":\"").repeated(3000);
    EXPECT_TRUE(ParseYahooBody(yahooBait).isEmpty());

    // A block left open before 12 MB of text takes the engine past its
    // match limit: the whole page yields nothing, not a partial list.
    const QByteArray overLimit = YouTubeBlock("ok") + "video-entry watch?v=x\" " + QByteArray(12 << 20, 'a');
    EXPECT_TRUE(ParseYouTubeBody(overLimit).isEmpty());
    // The first 200000 bytes stay under the limit, so the "ok" block parses.
    EXPECT_EQ(ParseYouTubeBody(overLimit.left(200000)).size(), 1);

    QByteArray odd = YouTubeBlock("ODD");
    // The identifier holds a NUL and a 0xff byte, which is never valid UTF-8.
    odd.replace("ODD", QByteArray("a\0b\xff", 4));
    // Invalid UTF-8 sequences sit between the two blocks and must not stop the second block from
    // parsing.
    const QByteArray binary = YouTubeBlock("ok") + QByteArray("\0\xff\xfe\xc3(\xed\xa0\x80", 8) + odd;
    const TVideoSearchResults records = ParseYouTubeBody(binary);
    ASSERT_EQ(records.size(), 2);
    // The NUL is kept as a character, and the invalid byte decodes as one replacement character.
    EXPECT_EQ(records[1].vid, QString("a") + QChar(0) + "b" + QChar(QChar::ReplacementCharacter));
}

// The parsers' patterns are written not to backtrack; on any page they
// must find what the sites' original lazy patterns find.
TEST(SearchPages, SameRecordsAsTheOriginalLazyPatterns)
{
    // Same options for both references: letter case ignored, and "." also matches newlines.
    const auto options = QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;
    const QRegularExpression youTube(
        R"re(video-entry.*?watch\?v=(.*?)".*?"(http\:\/\/i.*?\.jpg)".*?"video-long-title".*?\s*title="(.*?)".*?"video-description">\s*(.*?)<)re",
        options);
    const QRegularExpression yahoo(
        R"re({.*?"VideoID"\s*:\s*"(.*?)".*?"originalTitle"\s*:\s*"(.*?)".*?"originalDescription"\s*:\s*"(.*?)".*?"ObjectUrl"\s*:\s*"(.*?)".*?"ThumbnailURL"\s*:\s*"(.*?)")re",
        options);
    const char* const pieces[] = {
        "video-entry", "watch?v=", "\"", "\"http://i", ".jpg", ".jpg\"", "\"video-long-title\"", " title=\"",
        "\"video-description\">", " ", "\n", "<", "x", "{", "\"VideoID\"", "\"originalTitle\"", " : ",
        "\"originalDescription\"", "\"ObjectUrl\"", "\"ThumbnailURL\"", ":", "\\/", "VIDEO-ENTRY"};
    // A fixed seed makes the same 3000 pages on every run, so a failure can be reproduced.
    QRandomGenerator random(8);
    for (int round = 0; round < 3000; ++round) {
        QString page;
        // bounded(1, 60) gives 1 to 59 pieces per page.
        const int count = int(random.bounded(1, 60));
        for (int i = 0; i < count; ++i)
            page += pieces[random.bounded(int(std::size(pieces)))];

        QStringList expected, actual;
        for (auto it = youTube.globalMatch(page); it.hasNext();)
            expected.append(it.next().capturedTexts().mid(1).join('|'));
        for (const TVideoSearchResult& r : ParseYouTubePage(page, kHost))
            actual.append(QStringList{r.vid, r.imgurl, r.Title, r.Description}.join('|'));
        ASSERT_EQ(actual, expected) << page.toStdString();

        expected.clear();
        actual.clear();
        // The reference stops at the parser's per-page cap.
        for (auto it = yahoo.globalMatch(page); it.hasNext() && expected.size() < kYahooRecordsPerPage;) {
            QStringList groups = it.next().capturedTexts().mid(1);
            // Groups 3 and 4 are the ObjectUrl and ThumbnailURL captures; the "\\/" piece puts
            // backslashes in them.
            groups[3].remove('\\');
            groups[4].remove('\\');
            expected.append(groups.join('|'));
        }
        for (const TVideoSearchResult& r : ParseYahooPage(page))
            actual.append(QStringList{r.vid, r.Title, r.Description, r.fileurl, r.imgurl}.join('|'));
        ASSERT_EQ(actual, expected) << page.toStdString();
    }
}
