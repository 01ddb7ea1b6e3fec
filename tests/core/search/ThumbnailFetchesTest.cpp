/*
 * Tests ThumbnailFetches, which runs at most a given number of fetches at once and queues the
 * rest, starting them in request order as places free. Completions go through a QtUiInvoker, so
 * the tests wait with QTRY or qWait, which run the event loop. DropQueued discards queued
 * requests, and destroying the object leaves its running fetches abandoned.
 */
#include "core/search/ThumbnailFetches.h"

#include "support/FakeSite.h"
#include "support/TempEnvironment.h"

#include <QCoreApplication>
#include <QTest>

using namespace std::chrono_literals;

namespace {
// Outlives every fetch thread: abandoned fetches may still be finishing
// when a test ends.
UiInvoker& TestInvoker()
{
    // Function-local statics are destroyed at program exit, after every test and its fetch
    // threads.
    static QObject context;
    static QtUiInvoker invoker(&context);
    return invoker;
}

class ThumbnailFetchesTest : public TempEnvironmentTest {
protected:
    FakeSite site;
    QStringList arrived; // "row:body"

    GetFileCompletion Record()
    {
        return [this](const QByteArray& buffer, int row, int, int) {
            // For example, row 3 with body "3" records "3:3".
            arrived << QString("%1:%2").arg(row).arg(QString::fromLatin1(buffer));
        };
    }
};
} // namespace

TEST_F(ThumbnailFetchesTest, RunsAFewAtOnceAndTheRestInRequestOrder)
{
    for (int i = 0; i < 6; ++i)
        site.HoldAnswer("", QString("/t%1.jpg").arg(i), QByteArray::number(i));
    // Two at a time: t0 and t1 run, t2 to t5 wait.
    ThumbnailFetches fetches(TestInvoker(), 2);
    for (int i = 0; i < 6; ++i)
        fetches.Fetch(site.Address(QString("/t%1.jpg").arg(i)), i, 0, 1, Record());
    EXPECT_EQ(fetches.Running(), 2);
    EXPECT_EQ(fetches.Queued(), 4);
    ASSERT_TRUE(site.WaitForRequest("/t1.jpg", 5s));
    // t2 must not be asked for while both places are held.
    EXPECT_EQ(site.CountRequests("/t2.jpg"), 0);

    site.ReleaseHeldBodies();
    QTRY_COMPARE_WITH_TIMEOUT(arrived.size(), 6, 10000);
    EXPECT_EQ(site.Requests().size(), 6);
    EXPECT_EQ(fetches.Running(), 0);
    // A failed fetch still frees its place and reports an empty body.
    fetches.Fetch(site.Address("/missing.jpg"), 9, 0, 1, Record());
    QTRY_COMPARE_WITH_TIMEOUT(arrived.size(), 7, 10000);
    // The failed fetch reports its row with an empty body.
    EXPECT_EQ(arrived.last(), "9:");
}

TEST_F(ThumbnailFetchesTest, DroppedAndAbandonedRequestsNeverComplete)
{
    site.HoldAnswer("", "/held.jpg", "late");
    {
        // One place, so queued.jpg waits behind held.jpg.
        ThumbnailFetches fetches(TestInvoker(), 1);
        fetches.Fetch(site.Address("/held.jpg"), 0, 0, 1, Record());
        fetches.Fetch(site.Address("/queued.jpg"), 1, 0, 1, Record());
        fetches.DropQueued();
        EXPECT_EQ(fetches.Queued(), 0);
        ASSERT_TRUE(site.WaitForRequest("/held.jpg", 5s));
    }
    site.ReleaseHeldBodies();
    // Runs the event loop briefly so a completion posted after destruction would arrive.
    QTest::qWait(50); // let a wrongly delivered completion show itself
    EXPECT_TRUE(arrived.isEmpty());
    EXPECT_EQ(site.CountRequests("/queued.jpg"), 0);
}
