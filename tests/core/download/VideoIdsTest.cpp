/*
 * Tests the address recognisers that pull a video id or file name out of text, case by case.
 * Domain names come from the settings, so the fixture's temporary environment isolates the change
 * made by DomainsAreSettings.
 */
#include "core/download/VideoIds.h"

#include "core/app/IniFile.h"

#include "support/TempEnvironment.h"

namespace {
class VideoIdsTest : public TempEnvironmentTest {};

struct IdCase {
    const char* address;
    const char* id;
};

// Runs one recogniser over UTF-8 cases. SCOPED_TRACE names the address of any failing case.
void ExpectIds(QString (*recogniser)(const QString&), std::initializer_list<IdCase> cases)
{
    for (const IdCase& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(recogniser(QString::fromUtf8(c.address)), QString::fromUtf8(c.id));
    }
}
} // namespace

TEST_F(VideoIdsTest, YouTubeVideoId)
{
    ExpectIds(YouTubeVideoId, {
        {"http://www.youtube.com/watch?v=dQw4w9WgXcQ", "dQw4w9WgXcQ"},
        {"http://www.youtube.com/watch?v=abc_123&feature=related", "abc_123"},
        {"HTTP://WWW.YOUTUBE.COM/WATCH?V=AbC", "AbC"},
        {"http://www.youtube.com\\watch?v=back", "back"},
        {"http://www.youtube.com / watch? v = spaced", "spaced"},
        {"http://www.youtube.com/v/embedId&hl=en", "embedId"},
        {"http://www.youtube.com\\V\\slashed", "slashed"},
        {"<object><param value=\"http://www.youtube.com/v/inEmbed&hl=en\"></param></object>", "inEmbed"},
        {"http://www.youtube.com/watch?v=first http://www.youtube.com/watch?v=second", "first"},
        {"http://youtube.com/watch?v=noSubdomain", ""},
        {"http://www.youtube.com/results?search=cats", ""},
        {"http://www.example.com/watch?v=other", ""},
        {"", ""},
    });
}

TEST_F(VideoIdsTest, GoogleDocId)
{
    // Only word characters form the id, so a leading "-" gives nothing, and co.uk is not accepted.
    ExpectIds(GoogleDocId, {
        {"http://video.google.com/videoplay?docid=-1234567890", ""}, // "-" is not a word character
        {"http://video.google.com/videoplay?docid=1234567890&hl=en", "1234567890"},
        {"http://video.google.co.uk/videoplay?docid=42", ""},
        {"http://video.googleXcom/videoplay?docid=77", "77"}, // the dot before the top level matches anything
        {"http://VIDEO.GOOGLE.COM\\VideoPlay? DocId = 99", "99"},
        {"http://video.google.com/search?q=x", ""},
    });
}

TEST_F(VideoIdsTest, YahooVideoId)
{
    // The id is the second segment after watch; a single segment gives "".
    ExpectIds(YahooVideoId, {
        {"http://video.yahoo.com/watch/1234567/9876543", "9876543"},
        {"http://video.yahoo.com\\watch\\1234567\\abc", "abc"},
        {"HTTP://VIDEO.YAHOO.COM/WATCH/1/2", "2"},
        {"http://video.yahoo.com/watch/1234567", ""},
        {"http://video.example.com/watch/1/2", ""},
    });
}

TEST_F(VideoIdsTest, DomainsAreSettings)
{
    // Once YouTubeDomain is set, the default youtube.com addresses are no longer recognised.
    ASSERT_TRUE(AppIniFile().WriteString("Hosts", "YouTubeDomain", "tube.example"));
    EXPECT_EQ(YouTubeVideoId("http://www.tube.example/watch?v=moved"), "moved");
    EXPECT_EQ(YouTubeVideoId("http://www.youtube.com/watch?v=old"), "");
}

TEST_F(VideoIdsTest, FileNameFromAddressStaysOneNameInTheFolder)
{
    // Spaces and ? | * < > " become _. Outer spaces are trimmed, and backslashes count as
    // separators, so only "evil.flv" is kept. A trailing slash, "." or ".." gives "".
    ExpectIds(FileNameFromAddress, {
        {"http://www.example.com/videos/my clip.avi", "my_clip.avi"},
        {"  http://www.example.com/a/b.flv  ", "b.flv"},
        {"http://www.example.com/get?name=a|b*c<d>e\"f.flv", "get_name=a_b_c_d_e_f.flv"},
        {"http://www.example.com/videos/", ""},
        {"http://www.example.com/videos/..", ""},
        {"http://www.example.com/videos/.", ""},
        {"http://www.example.com/dir\\..\\evil.flv", "evil.flv"},
        {"C:\\videos\\clip.avi", "clip.avi"},
        {"clip.avi", "clip.avi"},
        {"..", ""},
        {"", ""},
    });
}
