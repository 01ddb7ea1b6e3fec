// The account manager's two page readers: the video list and a video's
// information page, on the fake site's pages and on hostile ones.
#include "core/upload/AccountPages.h"

#include "support/FakeAccountSite.h"

#include <gtest/gtest.h>

namespace {
// One video for the fake site's pages; its description is built from the title so that each row's
// description can be predicted.
FakeAccountSite::Video SiteVideo(const QString& id, const QString& title, const QString& rawFile = {})
{
    FakeAccountSite::Video video;
    video.Id = id;
    video.Title = title;
    video.Description = "About " + title;
    video.RawFile = rawFile;
    return video;
}

// Wraps the given cells as a single row inside the table and body ids the list reader is fed with.
QByteArray Row(const QString& cells)
{
    return ("<table id=\"table\"><tbody id=\"videos\"><tr class=\"r\">" + cells + "</tr></tbody></table>").toUtf8();
}

// Reads a one-row page whose statistics block holds the given markup. It joins comments, rating
// and views with "|", so an empty slot shows which statistic was not taken; "no row" marks a page
// that yielded no entry.
QString StatOf(const QString& statDiv)
{
    const MyVideoEntries entries =
        ReadVideoListPage(Row("<input type=\"checkbox\" value=\"v1\"><div class=\"video-stat\">" + statDiv + "</div>"));
    return entries.size() == 1 ? entries[0].Comments + "|" + entries[0].Rating + "|" + entries[0].Views : "no row";
}
} // namespace

TEST(VideoListPageTest, ReadsEveryVideoRowOfTheSitePageAndSkipsTheHeaderRow)
{
    FakeAccountSite::Video second = SiteVideo("b-2_X", "Second", "");
    // Private with a rejection message, so the fields that differ between the two rows can be told
    // apart.
    second.Privacy = "private";
    second.Messages = "Rejected (duplicate upload)";
    const QByteArray page =
        FakeAccountSite::VideoListPage({SiteVideo("aa1", "First clip", "first.avi"), second}, "delTok==");
    const MyVideoEntries entries = ReadVideoListPage(page);
    ASSERT_EQ(entries.size(), 2); // the header row and the commented-out row make none

    const MyVideoEntry& first = entries[0];
    EXPECT_EQ(first.VideoId, "aa1");
    // The delete token is given once for the whole page and shows up in both entries.
    EXPECT_EQ(first.DeleteToken, "delTok==");
    EXPECT_EQ(first.Title, "First clip");
    EXPECT_EQ(first.Description, "About First clip");
    EXPECT_EQ(first.ThumbnailAddress, FakeAccountSite::ThumbnailAddress("aa1"));
    EXPECT_EQ(first.DateAdded, "May 2, 2009");
    EXPECT_EQ(first.Duration, "01:11");
    EXPECT_EQ(first.Views, "37");
    EXPECT_EQ(first.Rating, "1.5 stars");
    EXPECT_EQ(first.Comments, "1");
    EXPECT_EQ(first.Responses, "1");
    EXPECT_EQ(first.Privacy, "public");
    EXPECT_EQ(first.RawFile, "first.avi");
    EXPECT_EQ(first.Messages, "");

    const MyVideoEntry& next = entries[1];
    EXPECT_EQ(next.VideoId, "b-2_X");
    EXPECT_EQ(next.DeleteToken, "delTok==");
    EXPECT_EQ(next.Privacy, "private");
    EXPECT_EQ(next.RawFile, ""); // not the previous row's
    EXPECT_EQ(next.Messages, "Rejected (duplicate upload)");
}

TEST(VideoListPageTest, TextsComeWithTheirCharacterReferencesDecoded)
{
    const MyVideoEntries entries = ReadVideoListPage(Row(
        "<input type=\"checkbox\" value=\"a&amp;b\"><div class=\"video-title\"><a onclick=\"p('a&amp;b')\">"
        "&lt;b&gt;Tom &amp; Jerry&lt;/b&gt; &#233;t&#xE9; &bogus; &amp</a></div>"));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].VideoId, "a&amp;b"); // ids stay as written
    // Named references and decimal and hex numeric references are decoded; an unknown name, and
    // "&amp" without its semicolon, are left as written.
    EXPECT_EQ(entries[0].Title, QString::fromUtf8("<b>Tom & Jerry</b> \u00e9t\u00e9 &bogus; &amp"));
}

TEST(VideoListPageTest, StatisticsFollowTheSitePatterns)
{
    // Comments: the last count link of the span; rating: the picture's text;
    // any other span: the text of its last <strong> before "</strong></span>".
    EXPECT_EQ(StatOf("<span class=\"stat-comments\">C <strong><a href=\"/a\">1</a></strong> "
                     "<strong><a href=\"/b\">22</a></strong></span>"),
              "22||");
    // The rating comes from the image's alt text after the span, not from the span's own text "R".
    EXPECT_EQ(StatOf("<span class=\"stat-rating\">R</span><img alt=\"4 stars\">"), "|4 stars|");
    // The class is matched regardless of letter case, and of two strong elements the last one is
    // taken.
    EXPECT_EQ(StatOf("<span class=\"STAT-VIEWS\">V <strong>9</strong> <strong>10</strong> </span>"), "||10");
    // An unknown statistic class fills no field.
    EXPECT_EQ(StatOf("<span class=\"stat-unknown\">U <strong>5</strong></span>"), "||");
    // Without a link, the comments count falls back to the strong element's text.
    EXPECT_EQ(StatOf("<span class=\"stat-comments\">no link <strong>3</strong></span>"), "3||");
}

TEST(VideoListPageTest, VideoIdIsMatchedAsTextNotAsPattern)
{
    // The id holds "(" and "*", which have a meaning in a regular expression; the title and
    // description must still be found for it.
    const MyVideoEntries entries = ReadVideoListPage(Row(
        "<input type=\"checkbox\" value=\"a(b*\"><div class=\"video-title\"><a onclick=\"p('a(b*')\">Odd id</a></div>"
        "<p id=\"video-description-a(b*\" class=\"video-description-expanded\"><span>Keeps <b>inner</b> text"
        "</span> and more</span></p>"));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].Title, "Odd id");
    // The description runs from inside the paragraph's first span to its last "</span>", keeping
    // the inner markup and the stray closing tag between.
    EXPECT_EQ(entries[0].Description, "Keeps <b>inner</b> text</span> and more");
}

TEST(VideoListPageTest, HostilePagesAreReadInBoundedTime)
{
    const QByteArray open = "<table id=\"table\"><tbody id=\"videos\">";
    const QByteArray close = "</tbody></table>";
    const QByteArray row = "<tr class=\"x\"><input type=\"checkbox\" value=\"v\">";
    const QByteArray stat = "<div class=\"video-stat\"><span class=\"stat-comments\">";
    // Each page is large and built to make a backtracking scan slow: rows never closed, a stat
    // span repeating an unfinished link or class attribute, 50000 table openings followed by 3 MiB
    // of spaces, unclosed comments, and the empty page. Only the entry count is checked; what
    // matters is that reading finishes.
    const struct {
        QByteArray page;
        qsizetype entries;
    } cases[] = {
        {open + row.repeated(20000), 0},                   // unclosed rows in an unclosed table
        {open + row.repeated(20000) + "</tr>" + close, 1}, // one row holding them all
        {open + row + stat + QByteArray("<strong><a href=\"x").repeated(20000) + "</div></tr>" + close, 1},
        {open + row + stat + QByteArray("<span class=\"").repeated(20000) + "</div></tr>" + close, 1},
        {QByteArray("<table id=\"table\">").repeated(50000) + QByteArray(3 << 20, ' '), 0},
        {QByteArray("<!--").repeated(30000), 0},
        {{}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadVideoListPage(c.page).size(), c.entries);
}

TEST(VideoInfoPageTest, TakesTheFieldsOfTheSitePage)
{
    FakeAccountSite::Video video = SiteVideo("v1", "My \"best\" clip");
    video.Description = "Line one\nLine two";
    video.Keywords = "cats dogs";
    video.Category = "10";
    RYoutubeUploadParameter record;
    record.VideoId = "v1";
    // The page gets two tokens, and the second one becomes the session token.
    ReadVideoInfoPage(FakeAccountSite::InformationPage(video, {"first", "second=="}), record);
    EXPECT_EQ(record.SessionToken, "second==");
    EXPECT_EQ(record.Title, "My \"best\" clip"); // the page writes &quot;
    EXPECT_EQ(record.Description, "Line one\nLine two");
    EXPECT_EQ(record.Keywords, "cats dogs");
    EXPECT_EQ(record.Category, "10");
    EXPECT_EQ(record.CurrentStillId, "2");
    EXPECT_EQ(record.StillId, "3");
    // The video id set before the call is left as it was.
    EXPECT_EQ(record.VideoId, "v1");
}

TEST(VideoInfoPageTest, SessionTokenComesFromOneOrTwoTokensOnly)
{
    // A session token is taken only when the page holds one or two of them, with the second
    // winning; with none or three the record keeps its old value.
    const struct {
        QStringList tokens;
        QString expected;
    } cases[] = {
        {{}, "kept"},
        {{"only"}, "only"},
        {{"one", "two"}, "two"},
        {{"one", "two", "three"}, "kept"},
    };
    for (const auto& c : cases) {
        RYoutubeUploadParameter record;
        record.SessionToken = "kept";
        ReadVideoInfoPage(FakeAccountSite::InformationPage(SiteVideo("v", "t"), c.tokens), record);
        EXPECT_EQ(record.SessionToken, c.expected) << c.tokens.join(',').toStdString();
    }
}

TEST(VideoInfoPageTest, FieldsGivenTwiceOrHiddenInCommentsStayUnchanged)
{
    RYoutubeUploadParameter record;
    record.Title = "old title";
    record.Keywords = "old tags";
    record.Category = "1";
    ReadVideoInfoPage("<input name=\"field_myvideo_title\" value=\"A\"><input name=\"field_myvideo_title\" value=\"B\">"
                      "<!-- <textarea name=\"field_myvideo_keywords\">hidden</textarea> -->"
                      "<select name=\"field_myvideo_categories\"><option value=\"2\" selected></select>"
                      "<select name=\"field_myvideo_categories\"><option value=\"3\" selected></select>",
                      record);
    // A title given twice, and keywords inside an HTML comment, both leave the old values, while
    // the category is still set.
    EXPECT_EQ(record.Title, "old title");
    EXPECT_EQ(record.Keywords, "old tags");
    // The category's greedy pattern spans both selects: one match, the last value.
    EXPECT_EQ(record.Category, "3");
}

TEST(VideoInfoPageTest, HostilePagesLeaveTheRecord)
{
    // Each page repeats the start of the token, category or title pattern tens of thousands of
    // times without the end the pattern needs; reading must finish and set none of the three
    // fields.
    const QByteArray pages[] = {
        QByteArray("gXSRF_token = 'x").repeated(50000),
        "<select name=\"field_myvideo_categories\">" + QByteArray("value=\"1\" ").repeated(100000),
        QByteArray("name=\"field_myvideo_title\" value=\"").repeated(50000),
    };
    for (const QByteArray& page : pages) {
        RYoutubeUploadParameter record;
        record.SessionToken = "kept";
        record.Category = "1";
        record.Title = "t";
        ReadVideoInfoPage(page, record);
        EXPECT_EQ(record.SessionToken, "kept");
        EXPECT_EQ(record.Category, "1");
        EXPECT_EQ(record.Title, "t");
    }
}
