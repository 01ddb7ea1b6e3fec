/*
 * Checks FetchUrl and StartGetFile against a local fake site. FetchUrl takes only http addresses
 * in any letter case and forces its own request headers onto the given client. It follows an
 * absolute http Location itself, through a new client that reports to the caller's notifications.
 * AbortActiveFetches fails registered fetches, including one registered before its transfer
 * begins, and leaves thumbnail fetches running. StartGetFile hands back the caller's three
 * numbers, gives an empty buffer on failure, completes on the UI thread, and does not complete at
 * all once abandoned.
 */
#include "core/download/FetchUrl.h"

#include "core/app/ManualResetEvent.h"
#include "core/app/UiInvoker.h"
#include "core/download/ActiveFetches.h"
#include "core/download/HttpGetFileThread.h"

#include "support/FakeSite.h"
#include "support/TempEnvironment.h"
#include "support/TestBytes.h"
#include "support/TransferRecorder.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <future>

using namespace std::chrono_literals;
using Kind = TransferRecorder::Kind;

namespace {
// Each test gets a fresh fake site inside the temporary environment.
class FetchUrlTest : public TempEnvironmentTest {
protected:
    FakeSite site;
};

// What a completion notification received.
struct Completion {
    // Set only after every other field is written, so a waiter that sees it set can read them.
    ManualResetEvent done;
    QByteArray buffer;
    int a = 0, b = 0, c = 0;
    QThread* thread = nullptr;

    // The lambda captures this, so the Completion has to outlive the fetch it is handed to.
    GetFileCompletion Notification()
    {
        return [this](const QByteArray& received, int first, int second, int third) {
            buffer = received;
            a = first;
            b = second;
            c = third;
            thread = QThread::currentThread();
            done.Set();
        };
    }
};
} // namespace

TEST_F(FetchUrlTest, OnlyPlainHttpIsFetchedInAnyLetterCase)
{
    site.Page("", "/page", "body");
    const QString rest = QString("://127.0.0.1:%1/page").arg(site.Port());
    // Each of these schemes is refused before anything is sent, which the empty request log
    // confirms.
    for (const QString scheme : {"https", "ftp", "file", ""}) {
        MemorySink body;
        EXPECT_FALSE(FetchUrl(nullptr, scheme + rest, body, false)) << scheme.toStdString();
    }
    EXPECT_TRUE(site.Requests().isEmpty());

    MemorySink body;
    // Upper-case HTTP is accepted, so the scheme check ignores letter case.
    EXPECT_TRUE(FetchUrl(nullptr, "HTTP" + rest, body, false));
    EXPECT_EQ(body.Data(), "body");
}

TEST_F(FetchUrlTest, FixedRequestValuesReplaceTheClientsButOtherSettingsStay)
{
    site.Page("", "/page", "body");
    TransferRecorder recorder;
    HttpClient client;
    client.SetUserAgent("Other/1.0");
    client.SetAcceptLanguage("de");
    client.SetFollowRedirects(false);
    client.SetNotifications(recorder.Notifications());
    MemorySink body;

    ASSERT_TRUE(FetchUrl(&client, site.Address("/page"), body, false));
    const RecordedRequest request = site.Requests().last();
    // The fixed user agent, content type and language replace the client's own values, while its
    // follow-redirects setting and notifications stay in place.
    EXPECT_EQ(request.Header("User-Agent"), kFetchUserAgent);
    EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.Header("Accept-Language"), "en");
    EXPECT_FALSE(client.FollowRedirects());
    EXPECT_FALSE(recorder.Events().isEmpty());
}

TEST_F(FetchUrlTest, LocationIsFetchedByANewClientThatCarriesTheNotifications)
{
    // Two megabytes, so the receive events carry progress between the begin and the end.
    const QByteArray video = PatternBytes(2 * 1024 * 1024);
    site.Page("", "/file.flv", video, "video/x-flv");
    // The client does not follow redirects, so this 303 to an absolute http address has to be
    // followed by FetchUrl itself.
    site.Redirect("", "/get_video?video_id=a&t=b", site.Address("/file.flv"), 303);
    TransferRecorder recorder;
    HttpClient client;
    client.SetFollowRedirects(false);
    client.SetNotifications(recorder.Notifications());
    const QString path = env.Root() + "download.flv";
    FileSink file(path);
    ASSERT_TRUE(file.Open());

    ASSERT_TRUE(FetchUrl(&client, site.Address("/get_video?video_id=a&t=b"), file, true));
    ASSERT_TRUE(file.Close());
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), video);

    const auto events = recorder.Events(TransferDirection::Receive);
    ASSERT_GE(events.size(), 3);
    EXPECT_EQ(events.first().What, Kind::Begin);
    EXPECT_EQ(events.first().Value, video.size());
    // The last progress before End reports the whole body.
    EXPECT_EQ(events[events.size() - 2].Value, video.size());
    EXPECT_EQ(events.last().What, Kind::End);
    for (const auto& event : events)
        EXPECT_NE(event.Sender, &client); // the new client reported
    const RecordedRequest second = site.Requests().last();
    EXPECT_EQ(second.Path, "/file.flv");
    EXPECT_EQ(second.Header("User-Agent"), kFetchUserAgent);
}

TEST_F(FetchUrlTest, RelativeAndEndlessLocationsFail)
{
    site.Redirect("", "/relative", "/page");
    // The Location points back at the same address, so following it never ends.
    site.Redirect("", "/loop", site.Address("/loop"));
    HttpClient client;
    client.SetFollowRedirects(false);
    MemorySink body;
    EXPECT_FALSE(FetchUrl(&client, site.Address("/relative"), body, false));
    EXPECT_EQ(site.CountRequests("/page"), 0);
    EXPECT_FALSE(FetchUrl(&client, site.Address("/loop"), body, false));
    // The looping address is requested 21 times in all before the fetch gives up, and the relative
    // Location is never requested.
    EXPECT_EQ(site.CountRequests("/loop"), 21);
}

TEST_F(FetchUrlTest, SkipFailsRegisteredFetchesWhileAThumbnailGoesOn)
{
    const QByteArray thumbnail = PatternBytes(8000);
    // Both bodies are held back, so both transfers are still in flight when the abort comes.
    site.HoldBody("", "/video.flv", PatternBytes(100000));
    site.HoldBody("", "/thumb.jpg", thumbnail);
    DirectUiInvoker invoker;
    Completion completion;
    HttpClient client;
    MemorySink body;
    auto download = std::async(std::launch::async,
                               [&] { return FetchUrl(&client, site.Address("/video.flv"), body, true); });
    const auto fetch = StartGetFile(nullptr, site.Address("/thumb.jpg"), 1, 2, 3, completion.Notification(), invoker);
    ASSERT_TRUE(site.WaitForRequest("/video.flv", 5s));
    ASSERT_TRUE(site.WaitForRequest("/thumb.jpg", 5s));

    // The abort ends the FetchUrl download within two seconds, while the thumbnail fetch goes on
    // and still receives its full body once it is released.
    AbortActiveFetches();
    ASSERT_EQ(download.wait_for(2s), std::future_status::ready);
    EXPECT_FALSE(download.get());

    site.ReleaseHeldBodies();
    ASSERT_TRUE(completion.done.WaitFor(5s));
    EXPECT_EQ(completion.buffer, thumbnail);
    EXPECT_EQ(std::tuple(completion.a, completion.b, completion.c), std::tuple(1, 2, 3));
}

TEST_F(FetchUrlTest, SkipBeforeTheTransferStartsIsKeptUntilItRuns)
{
    // The site never answers here, so without the stored abort only the three-second read timeout
    // would end this fetch.
    site.HoldAnswer("", "/silent.flv", "late");
    site.Page("", "/after", "fine");
    HttpClient client;
    client.SetReadTimeout(3000); // without the kept Skip, the fetch ends only here
    MemorySink body;
    QString failure;
    {
        // The abort comes after registration and before FetchUrl starts on this client, and is
        // kept until that transfer runs, which it then ends with Disconnected.
        const ActiveFetchRegistration registered(client, true);
        AbortActiveFetches();
        EXPECT_FALSE(FetchUrl(&client, site.Address("/silent.flv"), body, true, &failure));
        EXPECT_EQ(failure, "Disconnected");
    }
    // Once the registration is over, a fresh one starts without a pending Skip.
    EXPECT_TRUE(FetchUrl(&client, site.Address("/after"), body, true, &failure));
    EXPECT_TRUE(failure.isEmpty());
}

TEST_F(FetchUrlTest, FailureSaysWhyForEveryKindOfFailure)
{
    // The reason out-parameter carries the status for a 404, and the refused address for an https
    // Location whether or not the client follows redirects.
    site.Status("", "/missing", 404);
    site.Redirect("", "/to-tls", "https://secure.example/x");
    struct {
        const char* target;
        bool follow;
        QString reason;
    } cases[] = {
        {"/missing", true, "HTTP status 404"},
        // Refused by the client, and its Location is not fetched either.
        {"/to-tls", true, "Not an http address: https://secure.example/x"},
        {"/to-tls", false, "Not an http address: https://secure.example/x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        HttpClient client;
        client.SetFollowRedirects(c.follow);
        MemorySink body;
        QString failure;
        EXPECT_FALSE(FetchUrl(&client, site.Address(c.target), body, false, &failure));
        EXPECT_EQ(failure, c.reason);
    }
}

TEST_F(FetchUrlTest, FailedThumbnailStillCompletesWithAnEmptyBuffer)
{
    // The site cuts this body off partway, while /missing.jpg is not registered at all, and both
    // must complete with an empty buffer.
    site.DropMidBody("", "/cut.jpg", PatternBytes(50000));
    DirectUiInvoker invoker;
    for (const QString target : {"/missing.jpg", "/cut.jpg"}) {
        Completion completion;
        const auto thread = StartGetFile(std::make_shared<HttpClient>(), site.Address(target), 7, -8, 9,
                                         completion.Notification(), invoker);
        ASSERT_TRUE(completion.done.WaitFor(5s)) << target.toStdString();
        EXPECT_TRUE(completion.buffer.isEmpty());
        // The three numbers come back unchanged, the negative one included.
        EXPECT_EQ(std::tuple(completion.a, completion.b, completion.c), std::tuple(7, -8, 9));
    }
}

TEST_F(FetchUrlTest, CompletionRunsOnTheUiThreadUnlessAbandoned)
{
    site.Page("", "/thumb.jpg", "jpeg");
    site.HoldBody("", "/late.jpg", "late");
    QObject uiContext;
    // Completions are handed to the thread that owns uiContext, and QTRY_VERIFY_WITH_TIMEOUT
    // processes events while it waits, which lets a queued completion run.
    QtUiInvoker invoker(&uiContext);

    Completion completion;
    const auto first = StartGetFile(nullptr, site.Address("/thumb.jpg"), 0, 0, 0, completion.Notification(), invoker);
    QTRY_VERIFY_WITH_TIMEOUT(completion.done.IsSet(), 5000);
    EXPECT_EQ(completion.thread, QCoreApplication::instance()->thread());
    EXPECT_EQ(completion.buffer, "jpeg");

    Completion abandoned;
    const auto thread = StartGetFile(nullptr, site.Address("/late.jpg"), 0, 0, 0, abandoned.Notification(), invoker);
    ASSERT_TRUE(site.WaitForRequest("/late.jpg", 5s));
    // Abandoned after the request is seen and before the body is released, so the fetch still
    // finishes but its completion must not run.
    thread->Abandon();
    site.ReleaseHeldBodies();
    QTRY_VERIFY_WITH_TIMEOUT(thread->Finished(), 5000);
    // Runs anything already queued, so a completion that never ran is not merely pending.
    QCoreApplication::processEvents();
    EXPECT_FALSE(abandoned.done.IsSet());
}
