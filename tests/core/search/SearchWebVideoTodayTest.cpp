/*
 * Tests TSearchWebVideoToday against browse lists served by FakeSite. A run asks for p=1, 2, ...
 * and ends when a page repeats an identifier it has already seen, when maxPages is reached (0
 * means up to kMaxBrowsePages), or when a fetch fails. An empty body is skipped, while a page that
 * does not match is delivered as an empty list. A list of addresses runs them one after another,
 * each with its own seen identifiers, and RequestStop stops before the next request. The fixture's
 * SearchGroup is declared last, so it is destroyed first.
 */
#include "core/search/SearchWebVideoToday.h"

#include "core/download/VideoCodes.h"
#include "core/search/SearchAddresses.h"

#include "SearchRecorder.h"
#include "support/FakeSearchPages.h"
#include "support/FakeSite.h"
#include "support/TempEnvironment.h"

#include <QTest>

using namespace FakeSearchPages;

namespace {
// A path only; Start prefixes the host, and the search appends "&p=N".
const QString kList = "/browse?s=mp&t=w&c=10&cr=US";

class SearchWebVideoTodayTest : public TempEnvironmentTest {
protected:
    FakeSite site;
    FakeSiteRouting routing{site};
    DirectUiInvoker invoker;
    SearchRecorder recorder;
    SearchGroup searches; // last: joined before what the searches use goes

    // Serial 3 is the default, so the delivered serials can be checked.
    TSearchWebVideoToday& Start(const QString& target, int maxPages, int serial = 3)
    {
        return searches.Add(TSearchWebVideoToday::Start("http://www.youtube.com" + target, serial, maxPages,
                                                        recorder.Handlers(), invoker));
    }
    void Finish()
    {
        ASSERT_TRUE(recorder.WaitForFinish());
        const QStringList events = recorder.Events();
        // Exactly one finish, and it comes after every other event.
        EXPECT_EQ(events.first(), "start");
        EXPECT_EQ(events.count("finish"), 1);
        EXPECT_EQ(events.last(), "finish");
    }
    // Reads the p value of every request the site saw, including requests from earlier searches in
    // the same test.
    QList<int> RequestedPages() const
    {
        QList<int> pages;
        for (const RecordedRequest& request : site.Requests())
            pages.append(request.QueryValue("p").toInt());
        return pages;
    }
};

// Two identifiers per page, different on every page (page 2 gives "b-2-1" and "b-2-2"), so such a
// list never ends by repeating.
QByteArray EndlessList(int page)
{
    return YouTubePage(PageVids("b", page, 2));
}
} // namespace

TEST_F(SearchWebVideoTodayTest, PageRepeatingAnEarlierVideoEndsTheRun)
{
    AddBrowseList(site, kList, [](int page) {
        // Page 3 brings back "b-1-2" from page 1, so the run ends without delivering page 3: two
        // pages, two serials.
        return page < 3 ? EndlessList(page) : YouTubePage({"new", "b-1-2", "other"});
    });
    Start(kList, 0);
    Finish();
    EXPECT_EQ(recorder.Vids(), PageVids("b", 1, 2) + PageVids("b", 2, 2));
    EXPECT_EQ(recorder.Serials(), QList<int>({3, 3}));
    EXPECT_EQ(RequestedPages(), QList<int>({1, 2, 3}));
    EXPECT_EQ(site.Requests().constFirst().Target, kList + "&p=1");
}

TEST_F(SearchWebVideoTodayTest, PageLimits)
{
    AddBrowseList(site, kList, EndlessList);
    // maxPages 1: one request and one page.
    Start(kList, 1);
    Finish();
    EXPECT_EQ(RequestedPages(), QList<int>{1});
    EXPECT_EQ(recorder.Pages().size(), 1);

    SearchRecorder unlimited;
    // maxPages 0 runs up to kMaxBrowsePages; six requests here, after the first search's single
    // page 1.
    const auto search =
        TSearchWebVideoToday::Start("http://www.youtube.com" + kList, 4, 0, unlimited.Handlers(), invoker);
    ASSERT_TRUE(unlimited.WaitForFinish());
    EXPECT_EQ(unlimited.Pages().size(), kMaxBrowsePages);
    EXPECT_EQ(RequestedPages(), QList<int>({1, 1, 2, 3, 4, 5, 6}));
}

TEST_F(SearchWebVideoTodayTest, UnmatchedPagesAreDeliveredEmptyAndEmptyBodiesSkipped)
{
    AddBrowseList(site, kList, [](int page) {
        // Page 1 has an empty body and is skipped; page 2 matches nothing and is delivered empty;
        // page 3 brings records.
        if (page == 1)
            return QByteArray();
        return page == 2 ? QByteArray("<html>redesigned</html>") : EndlessList(page);
    });
    Start(kList, 3);
    Finish();
    ASSERT_EQ(recorder.Pages().size(), 2);
    EXPECT_TRUE(recorder.Pages()[0].isEmpty());
    EXPECT_EQ(recorder.Vids(), PageVids("b", 3, 2));
}

TEST_F(SearchWebVideoTodayTest, ListRunsEachAddressWithItsOwnSeenVideos)
{
    const QStringList addresses = BrowseAddressesForChoice("www.youtube.com", "Music", "Featured", "Today")
        + BrowseAddressesForChoice("www.youtube.com", "Comedy", "Featured", "Today");
    // Both lists serve the same videos; a failed fetch ends only that run.
    for (const QString& address : addresses)
        AddBrowseList(site, address.mid(QString("http://www.youtube.com").size()),
                      [](int page) { return page == 1 ? EndlessList(1) : QByteArray(); });
    site.Status("www.youtube.com", addresses[0].mid(22) + "&p=2", 500);
    searches.Add(TSearchWebVideoToday::Start(addresses, 9, 0, recorder.Handlers(), invoker));
    Finish();
    // The second address delivers the same two identifiers, because its seen set starts empty.
    EXPECT_EQ(recorder.Vids(), PageVids("b", 1, 2) + PageVids("b", 1, 2));
    EXPECT_EQ(site.CountRequests("/browse"), 2 + 6);
}

TEST_F(SearchWebVideoTodayTest, StopDuringTheFourthOfFifteenAddresses)
{
    const QStringList addresses = BrowseAddressesForChoice("www.youtube.com", "All", "Most Viewed", "This Week");
    ASSERT_EQ(addresses.size(), 15);
    for (const QString& address : addresses)
        AddBrowseList(site, address.mid(22), [](int page) { return page == 1 ? EndlessList(1) : QByteArray(); });
    const QString fourth = addresses[3].mid(22) + "&p=1";
    // The fourth address's first page is held until released, so the stop lands while it is in
    // flight.
    site.HoldBody("www.youtube.com", fourth, EndlessList(1));

    const auto search = TSearchWebVideoToday::Start(addresses, 5, 0, recorder.Handlers(), invoker);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<RecordedRequest> requests = site.Requests();
            return !requests.isEmpty() && requests.constLast().Target == fourth;
        },
        10000));
    search->RequestStop();
    site.ReleaseHeldBodies();
    Finish();
    const QList<RecordedRequest> requests = site.Requests();
    EXPECT_EQ(requests.constLast().Target, fourth);
    // The first three addresses each made six requests (page 1, then five empty bodies), plus the
    // held one; no address after the stop was asked for.
    EXPECT_EQ(requests.size(), 3 * 6 + 1);
    // The held page arrives after the stop and is not delivered.
    EXPECT_EQ(recorder.Pages().size(), 3);
    // Finished may turn true only after the finish handler has run, so it is polled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return search->Finished(); }, 10000));
}
