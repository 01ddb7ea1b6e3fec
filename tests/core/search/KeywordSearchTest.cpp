/*
 * Tests YouTube and Yahoo keyword searches against a FakeSite, which records each request and
 * serves bodies built by per-test lambdas. SearchRecorder collects the start, page and finish
 * notifications that the searches send through an invoker. The tests check which page addresses
 * were requested and which pages were delivered. They also check what ends a search: no-results
 * text, a repeated page, the page limit, a page without records, a failed fetch, a stop request or
 * abandonment.
 */
#include "core/search/KeywordSearch.h"

#include "core/search/SearchAddresses.h"

#include "SearchRecorder.h"
#include "support/FakeSearchPages.h"
#include "support/FakeSite.h"
#include "support/TempEnvironment.h"

#include <QTest>
#include <QThread>

using namespace FakeSearchPages;
using namespace std::chrono_literals;

namespace {
class KeywordSearchTest : public TempEnvironmentTest {
protected:
    FakeSite site;
    // Declared after site, which it is built from, so the site exists first.
    FakeSiteRouting routing{site};
    DirectUiInvoker invoker;
    SearchRecorder recorder;
    SearchGroup searches; // last: joined before what the searches use goes

    // The keyword is passed through EncodeKeyword; by default the flag is false and the serial is
    // 7.
    TSearchWebVideo& StartYouTube(const QString& keyword, bool safe = false, int serial = 7)
    {
        return searches.Add(
            TSearchWebVideo::Start(EncodeKeyword(keyword), safe, serial, recorder.Handlers(), invoker));
    }
    TSearchYahooVideo& StartYahoo(const QString& keyword, bool safe = false, int serial = 7)
    {
        return searches.Add(
            TSearchYahooVideo::Start(EncodeKeyword(keyword), safe, serial, recorder.Handlers(), invoker));
    }
    // Waits for the finish and checks the notifications came in order.
    void Finish()
    {
        // An ASSERT in this void helper returns only from the helper, so on a timeout the calling
        // test carries on.
        ASSERT_TRUE(recorder.WaitForFinish());
        const QStringList events = recorder.Events();
        EXPECT_EQ(events.first(), "start");
        EXPECT_EQ(events.count("start"), 1);
        EXPECT_EQ(events.count("finish"), 1);
        EXPECT_EQ(events.last(), "finish");
    }
    // Targets of the recorded requests to one path, in the order the site received them.
    QStringList Targets(const QString& path) const
    {
        QStringList targets;
        for (const RecordedRequest& request : site.Requests())
            if (request.Path == path)
                targets.append(request.Target);
        return targets;
    }
};

// New results on every page number.
QByteArray EndlessYouTube(int page)
{
    // Three records per page, named like "v-1-1" and up to "v-<page>-3".
    return YouTubePage(PageVids("v", page, 3));
}
} // namespace

TEST_F(KeywordSearchTest, YouTubeAsksForPagesInTurnWithTheEncodedKeyword)
{
    // Pages 1 and 2 have results and page 3 is a no-results page, so 3 requests are made and 2
    // pages delivered. Passing true gives safe_search=on, and serial 42 goes with each page.
    AddYouTubeSearch(site, [](int page) { return page <= 2 ? EndlessYouTube(page) : YouTubeNoResultsPage("x"); });
    StartYouTube("a b&c", true, 42);
    Finish();
    EXPECT_EQ(Targets("/results"), QStringList({"/results?search_query=a+b%26c&page=1&safe_search=on",
                                                "/results?search_query=a+b%26c&page=2&safe_search=on",
                                                "/results?search_query=a+b%26c&page=3&safe_search=on"}));
    EXPECT_EQ(site.Requests().constFirst().Host, "www.youtube.com");
    EXPECT_EQ(site.Requests().constFirst().Header("Accept-Language"), "en");
    EXPECT_EQ(recorder.Vids(), PageVids("v", 1, 3) + PageVids("v", 2, 3));
    EXPECT_EQ(recorder.Serials(), QList<int>({42, 42}));
    EXPECT_EQ(recorder.Pages().first().first().fileurl, "http://www.youtube.com/watch?v=v-1-1");
}

TEST_F(KeywordSearchTest, NoResultsPagesEndTheSearchInAnyLetterCase)
{
    // The phrases differ in letter case and spacing from the usual no-results text yet still end
    // each search after one request, with no page delivered.
    AddYouTubeSearch(site, [](int) { return QByteArray("<p>NO  Videos\nFOUND for</p>") + YouTubeBlock("v"); });
    AddYahooSearch(site, [](int) { return QByteArray("we did NOT find RESULTS FOR you ") + YahooBlock("y"); });
    StartYouTube("x");
    Finish();
    SearchRecorder yahooRecorder;
    const auto yahoo = TSearchYahooVideo::Start("x", false, 1, yahooRecorder.Handlers(), invoker);
    ASSERT_TRUE(yahooRecorder.WaitForFinish());
    EXPECT_TRUE(recorder.Pages().isEmpty());
    EXPECT_TRUE(yahooRecorder.Pages().isEmpty());
    EXPECT_EQ(site.Requests().size(), 2);
}

TEST_F(KeywordSearchTest, SiteServingTheSamePageForEveryNumberGivesOnePage)
{
    // Page 2 repeats page 1, so the search stops after 2 requests with only 1 page delivered.
    AddYouTubeSearch(site, [](int) { return YouTubePage({"same1", "same2"}); });
    StartYouTube("x");
    Finish();
    EXPECT_EQ(recorder.Pages().size(), 1);
    EXPECT_EQ(Targets("/results").size(), 2);
}

TEST_F(KeywordSearchTest, FiftyPagesAtMostAndPageFiftyOneIsNotDelivered)
{
    // Page 51 is fetched, which makes 51 requests, but only 50 pages are delivered, the last
    // ending in v-50-3.
    AddYouTubeSearch(site, EndlessYouTube);
    StartYouTube("x");
    Finish();
    EXPECT_EQ(recorder.Pages().size(), kMaxKeywordSearchPages);
    EXPECT_EQ(recorder.Vids().last(), "v-50-3");
    EXPECT_EQ(Targets("/results").size(), 51);
}

TEST_F(KeywordSearchTest, EmptyBodiesAreSkippedButCountTowardsTheLimit)
{
    // Empty bodies neither end the search nor deliver a page, so all 51 requests are made and only
    // page 2's records arrive.
    AddYouTubeSearch(site, [](int page) { return page == 2 ? EndlessYouTube(page) : QByteArray(); });
    StartYouTube("x");
    Finish();
    EXPECT_EQ(recorder.Vids(), PageVids("v", 2, 3));
    EXPECT_EQ(Targets("/results").size(), 51);
}

TEST_F(KeywordSearchTest, PagesWithoutRecordsOrFailedFetchesEndTheSearch)
{
    // Page 2 holds no records, so the search ends after 2 requests with 1 page.
    AddYouTubeSearch(site, [](int page) { return page == 1 ? EndlessYouTube(page) : QByteArray("<html>redesigned</html>"); });
    StartYouTube("x");
    Finish();
    EXPECT_EQ(recorder.Pages().size(), 1);
    EXPECT_EQ(Targets("/results").size(), 2);

    SearchRecorder failed;
    const auto yahoo = TSearchYahooVideo::Start("x", false, 1, failed.Handlers(), invoker); // no route: 404
    ASSERT_TRUE(failed.WaitForFinish());
    EXPECT_EQ(failed.Events(), QStringList({"start", "finish"}));
    EXPECT_EQ(Targets("/search/video").size(), 1);
}

TEST_F(KeywordSearchTest, YahooTakesTwentyOfThirtyFiveAndAsksForTheNextTwenty)
{
    // Each Yahoo page holds 35 records; only 20 are taken and b advances by 20 (1, 21, 41).
    AddYahooSearch(site, [](int page) {
        return page <= 2 ? YahooPage(PageVids("y", page, 35)) : YahooNoResultsPage("x");
    });
    // ü is sent as its UTF-8 bytes %C3%BC, and passing true gives vm=r.
    StartYahoo("ü", true);
    Finish();
    const QStringList targets = Targets("/search/video");
    ASSERT_EQ(targets.size(), 3);
    EXPECT_EQ(targets[0], "/search/video?p=%C3%BC&ei=utf-8&fr=sfp&vf=avi&vf=mpeg&vf=qt&vf=msmedia&vf=realmedia"
                          "&tnr=20&b=1&vm=r");
    EXPECT_TRUE(targets[1].endsWith("&tnr=20&b=21&vm=r"));
    EXPECT_TRUE(targets[2].endsWith("&b=41&vm=r"));
    EXPECT_EQ(site.Requests().constFirst().Host, "video.search.yahoo.com");
    ASSERT_EQ(recorder.Pages().size(), 2);
    EXPECT_EQ(recorder.Pages()[0].size(), 20);
    EXPECT_EQ(recorder.Pages()[1].first().vid, "y-2-1");
    EXPECT_EQ(recorder.Pages()[0].first().fileurl, YahooFileAddress("y-1-1"));
}

TEST_F(KeywordSearchTest, StopDuringARequestEndsWithoutFurtherPages)
{
    AddYouTubeSearch(site, EndlessYouTube);
    // Page 3's body is held, so the search waits on its third request while the stop is requested.
    site.HoldBody("www.youtube.com", "/results?search_query=x&page=3&safe_search=off", EndlessYouTube(3));
    TSearchWebVideo& search = StartYouTube("x");
    ASSERT_TRUE(QTest::qWaitFor([&] { return site.CountRequests("/results") == 3; }, 10000));
    search.RequestStop();
    // Once released, page 3 is not delivered: 2 pages after 3 requests.
    site.ReleaseHeldBodies();
    Finish();
    EXPECT_EQ(recorder.Pages().size(), 2);
    EXPECT_EQ(Targets("/results").size(), 3);
    EXPECT_TRUE(search.StopRequested());
}

TEST_F(KeywordSearchTest, AbandonedSearchCallsNoHandler)
{
    AddYouTubeSearch(site, EndlessYouTube);
    // Holding page 1 keeps the search waiting on its first request.
    site.HoldBody("www.youtube.com", "/results?search_query=x&page=1&safe_search=off", EndlessYouTube(1));
    TSearchWebVideo& search = StartYouTube("x");
    ASSERT_TRUE(site.WaitForRequest("/results", 10s));
    // Abandon comes before RequestStop, and after it not even finish is reported; only the start
    // sent before the hold remains.
    search.Abandon();
    search.RequestStop();
    site.ReleaseHeldBodies();
    ASSERT_TRUE(QTest::qWaitFor([&] { return search.Finished(); }, 10000));
    EXPECT_EQ(recorder.Events(), QStringList{"start"});
}

TEST_F(KeywordSearchTest, NotificationsRunOnTheUiThreadThroughTheInvoker)
{
    AddYouTubeSearch(site, [](int page) { return page == 1 ? EndlessYouTube(1) : YouTubeNoResultsPage("x"); });
    QObject ui;
    // The invoker is bound to an object on the test thread, and qWaitFor runs the event loop so
    // the queued handler calls can run.
    QtUiInvoker uiInvoker(&ui);
    QStringList events;
    QList<QThread*> threads;
    const auto note = [&](const QString& event) {
        events.append(event);
        threads.append(QThread::currentThread());
    };
    SearchHandlers handlers{[&](const TVideoSearchResults&, int) { note("page"); },
                            [&](TSearchThread&) { note("finish"); }, [&](TSearchThread&) { note("start"); }};
    const auto search = TSearchWebVideo::Start("x", false, 1, handlers, uiInvoker);
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.contains("finish"); }, 20000));
    EXPECT_EQ(events, QStringList({"start", "page", "finish"}));
    // All three notifications ran on the test thread, not on the search's own thread.
    EXPECT_EQ(threads, QList<QThread*>(3, QThread::currentThread()));
}
