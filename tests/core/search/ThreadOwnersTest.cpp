/*
 * Checks that destroying a search window while its requests are held by the fake site lets no late
 * callback through. Window owns a QtUiInvoker and the groups of thumbnail and search threads it
 * starts. One held thumbnail, one ready thumbnail waiting on the invoker and a search on a held
 * results page are all pending when it goes. Afterwards no completion may have run and no finish
 * may have been reported.
 */
#include "core/download/HttpGetFileThread.h"
#include "core/search/KeywordSearch.h"
#include "core/search/SearchAddresses.h"

#include "support/FakeSearchPages.h"
#include "support/FakeSite.h"
#include "support/TempEnvironment.h"

#include <QObject>
#include <QTest>

#include <atomic>

using namespace FakeSearchPages;

namespace {
// What a search window holds: its invoker first, then the threads it starts.
struct Window {
    // Members are destroyed in reverse order, so searches and thumbnails go before the invoker and
    // its context object.
    QObject context;
    QtUiInvoker invoker{&context};
    GetFileGroup thumbnails;
    SearchGroup searches;
};

bool Requested(const FakeSite& site, const QString& path)
{
    for (const RecordedRequest& request : site.Requests())
        if (request.Path == path)
            return true;
    return false;
}
} // namespace

TEST(ThreadOwners, WindowGoesWhileTheSiteHoldsItsRequests)
{
    TempEnvironment env;
    FakeSite site;
    FakeSiteRouting routing{site};
    AddYouTubeSearch(site, [](int page) { return YouTubePage(PageVids("v", page, 3)); });
    // The search waits on this held first results page.
    site.HoldBody("www.youtube.com", "/results?search_query=x&page=1&safe_search=off", YouTubePage({"v1"}));
    site.HoldBody("", "/held.jpg", "held");
    site.Page("", "/ready.jpg", "ready");

    std::atomic<int> lateCalls{0};
    QStringList events;
    auto window = std::make_unique<Window>();
    // Any call to this handler would be one that happened despite the window's destruction; none
    // may come.
    const auto late = [&](const QByteArray&, int, int, int) { ++lateCalls; };
    window->thumbnails.Add(StartGetFile(nullptr, site.Address("/held.jpg"), 1, 0, 0, late, window->invoker));
    SearchHandlers handlers{[&](const TVideoSearchResults&, int) { ++lateCalls; },
                            [&](TSearchThread&) { events.append("finish"); },
                            [&](TSearchThread&) { events.append("start"); }};
    window->searches.Add(TSearchWebVideo::Start(EncodeKeyword("x"), false, 1, handlers, window->invoker));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Requested(site, "/results") && Requested(site, "/held.jpg"); }, 10000));
    // Its body arrives while the UI thread is not taking calls: the fetch
    // waits on the invoker when the window goes.
    window->thumbnails.Add(StartGetFile(nullptr, site.Address("/ready.jpg"), 2, 0, 0, late, window->invoker));
    // The ready body is served at once, but without an event loop running its completion stays
    // queued on the invoker.
    ASSERT_TRUE(site.WaitForRequest("/ready.jpg", std::chrono::seconds(10)));

    // Destroys the groups while requests are still held; only the start event may have been seen.
    window.reset();
    EXPECT_EQ(lateCalls, 0);
    EXPECT_EQ(events, QStringList{"start"});
    // Released last, so the held requests are still open while the window goes.
    site.ReleaseHeldBodies();
}
