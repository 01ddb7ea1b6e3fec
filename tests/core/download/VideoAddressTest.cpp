/*
 * Tests ResolveVideoAddress, which maps a YouTube, Google Video or Yahoo watch page, or embed
 * code, to a direct file address by fetching pages from FakeSite. Addresses naming none of these
 * sites come back unchanged. The fixture binds FakeSiteRouting to site, and the site hosts named
 * by the tests show up in site.Requests(). Some tests pass a client from RunnerClient, others pass
 * nullptr. The last test checks that AbortActiveFetches cuts off a page fetch in progress.
 */
#include "core/download/VideoAddress.h"

#include "core/app/IniFile.h"
#include "core/download/ActiveFetches.h"
#include "core/download/FetchUrl.h"
#include "core/download/VideoSites.h"

#include "support/FakeSite.h"
#include "support/FakeVideoPages.h"
#include "support/TempEnvironment.h"
#include "support/TestBytes.h"

#include <future>

using namespace FakeVideoPages;
using namespace std::chrono_literals;

namespace {
class VideoAddressTest : public TempEnvironmentTest {
protected:
    FakeSite site;
    FakeSiteRouting routing{site};

    // The runner's client for address resolution.
    static std::unique_ptr<HttpClient> RunnerClient()
    {
        // Redirects are off on this client, and the same client is later given to FetchUrl to
        // download the resolved address.
        auto client = std::make_unique<HttpClient>();
        client->SetFollowRedirects(false);
        return client;
    }
};
} // namespace

TEST_F(VideoAddressTest, OtherAddressesAreTheFileAddressThemselves)
{
    // A plain file address and text that is no address are returned as they are, without fetching
    // anything, even with a null client.
    for (const QString address : {"http://www.example.com/clip.flv", "https://files.example/a.avi", "not an address"})
        EXPECT_EQ(ResolveVideoAddress(nullptr, address), address);
    EXPECT_TRUE(site.Requests().isEmpty());
}

TEST_F(VideoAddressTest, YouTubeWatchPageGivesGetVideoWhichLeadsToTheFile)
{
    const QByteArray video = PatternBytes(100000);
    AddYouTubeVideo(site, "abcDEF123", "tok_42", video);
    const auto client = RunnerClient();

    // The watch page's token becomes the t parameter of a get_video address built on the same
    // host.
    const QString file = ResolveVideoAddress(client.get(), "http://www.youtube.com/watch?v=abcDEF123");
    EXPECT_EQ(file, "http://www.youtube.com/get_video?video_id=abcDEF123&t=tok_42");
    // Page requests carry kFetchUserAgent as their User-Agent header.
    EXPECT_EQ(site.Requests().last().Header("User-Agent"), kFetchUserAgent);

    MemorySink body;
    // Fetching the resolved get_video address with the same client returns the full 100000 pattern
    // bytes.
    ASSERT_TRUE(FetchUrl(client.get(), file, body, true));
    EXPECT_EQ(body.Data(), video);
}

TEST_F(VideoAddressTest, YouTubePageWithoutTokenOrUnreadableGivesNothing)
{
    AddYouTubeVideoWithoutToken(site, "noToken");
    // A page without a token and a page the site does not have both resolve to "". Exactly one
    // /watch request each shows there is no retry.
    EXPECT_EQ(ResolveVideoAddress(nullptr, "http://www.youtube.com/watch?v=noToken"), "");
    EXPECT_EQ(ResolveVideoAddress(nullptr, "http://www.youtube.com/watch?v=missing"), "");
    EXPECT_EQ(site.CountRequests("/watch"), 2);
}

TEST_F(VideoAddressTest, EmbedCodeIsResolvedThroughThePlayerParameter)
{
    AddYouTubeVideo(site, "embedded1", "tk", "x");
    AddYahooVideo(site, "1", "555", "y");
    // The id in the embed code's player parameter leads to a fetch of /watch?v=embedded1, as the
    // next line checks.
    EXPECT_EQ(ResolveVideoAddress(nullptr, YouTubeEmbedCode("embedded1")),
              "http://www.youtube.com/get_video?video_id=embedded1&t=tk");
    EXPECT_EQ(site.Requests().last().Target, "/watch?v=embedded1");

    EXPECT_EQ(ResolveVideoAddress(nullptr, YahooEmbedCode("555")), FileAddress("555.flv"));
    // Both sites named: the Yahoo way wins.
    EXPECT_EQ(ResolveVideoAddress(nullptr, YouTubeEmbedCode("embedded1") + YahooEmbedCode("555")),
              FileAddress("555.flv"));
    // An object whose parameter names no known player resolves to "".
    EXPECT_EQ(ResolveVideoAddress(nullptr, "<object><param value=\"nothing\"/></object>"), "");
}

TEST_F(VideoAddressTest, GoogleVideoPageLeadsToTheEmbeddedYouTubeVideo)
{
    AddGoogleVideoPage(site, "987", "fromGoogle");
    AddYouTubeVideo(site, "fromGoogle", "gt", "z");
    // The Google page is fetched and the YouTube id embedded in it is resolved as a watch page
    // would be. An unknown docid gives "".
    EXPECT_EQ(ResolveVideoAddress(nullptr, "http://video.google.com/videoplay?docid=987"),
              "http://www.youtube.com/get_video?video_id=fromGoogle&t=gt");
    EXPECT_EQ(ResolveVideoAddress(nullptr, "http://video.google.com/videoplay?docid=404"), "");
}

TEST_F(VideoAddressTest, YahooPlaylistChainIsFollowedToItsStream)
{
    const QByteArray video = PatternBytes(5000);
    AddYahooVideo(site, "1234567", "7654321", video, 3);
    const QString file = ResolveVideoAddress(nullptr, "http://video.yahoo.com/watch/1234567/7654321");
    EXPECT_EQ(file, FileAddress("7654321.flv"));
    EXPECT_EQ(site.CountRequests("/up/yep/process/getPlaylistFOP.php"), 4);
    MemorySink body;
    // The resolved Yahoo address downloads with a null client and false as the last argument.
    ASSERT_TRUE(FetchUrl(nullptr, file, body, false));
    EXPECT_EQ(body.Data(), video);
}

TEST_F(VideoAddressTest, YahooPlaylistsThatNeverEndOrAreNotXmlGiveNothing)
{
    AddSelfNamingYahooPlaylist(site, "loop");
    // A playlist that names itself resolves to "" after 16 requests, so resolution stops following
    // the chain at that count instead of looping.
    EXPECT_EQ(ResolveVideoAddress(nullptr, "http://video.yahoo.com/watch/1/loop"), "");
    EXPECT_EQ(site.CountRequests("/up/yep/process/getPlaylistFOP.php"), 16);

    // Unclosed XML and an empty PLAYLIST element each give "" from YahooPlaylistAddress, without
    // any stream address.
    site.Page(YahooPlaylistHost(), YahooPlaylistTarget("broken", 0), "<PLAYLIST><SEQUENCE-ITEM TYPE=\"S_STREAM\">",
              "text/xml");
    EXPECT_EQ(YahooPlaylistAddress("node_id=broken"), "");
    site.Page(YahooPlaylistHost(), YahooPlaylistTarget("empty", 0), "<PLAYLIST/>", "text/xml");
    EXPECT_EQ(YahooPlaylistAddress("node_id=empty"), "");
}

TEST_F(VideoAddressTest, SiteHostsComeFromTheSettings)
{
    ASSERT_TRUE(AppIniFile().WriteString("Hosts", "YouTube", "www.tube.example"));
    ASSERT_TRUE(AppIniFile().WriteString("Hosts", "YouTubeDomain", "tube.example"));
    AddYouTubeVideo(site, "moved", "t1", "v");
    EXPECT_EQ(ResolveVideoAddress(nullptr, "http://www.tube.example/watch?v=moved"),
              "http://www.tube.example/get_video?video_id=moved&t=t1");
    EXPECT_EQ(site.Requests().last().Host, "www.tube.example");
}

TEST_F(VideoAddressTest, PageFetchesAreAbortedBySkip)
{
    // The watch page body is held back, so the fetch stays open until it is aborted.
    site.HoldBody(YouTubeHost(), "/watch?v=slow", YouTubeWatchPage("slow", "t"));
    const auto client = RunnerClient();
    auto resolving = std::async(std::launch::async,
                                [&] { return ResolveVideoAddress(client.get(), "http://www.youtube.com/watch?v=slow"); });
    // Waiting for the request ensures the abort lands during the fetch and not before it starts.
    ASSERT_TRUE(site.WaitForRequest("/watch", 5s));
    AbortActiveFetches();
    // The resolver returns "" within 2 s of AbortActiveFetches, showing a held fetch is cut off
    // instead of waited out.
    ASSERT_EQ(resolving.wait_for(2s), std::future_status::ready);
    EXPECT_EQ(resolving.get(), "");
}
