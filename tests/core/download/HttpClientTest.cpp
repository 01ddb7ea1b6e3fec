/*
 * Checks HttpClient against a local fake site built on httplib. It covers the request headers, and
 * bodies streamed into memory or file sinks with begin, progress and end notifications for each
 * direction. Failed answers keep their status and Location, and Disconnect works from another
 * thread or from inside a notification. Read, connect and page-size limits come from the
 * application's ini settings. Cookie stores are shared between clients and threads, url-encoded
 * and multipart forms are posted, and redirections to https are refused. Each test makes its own
 * clients and reads ResponseCode, ResponseLocation and ErrorText after each request.
 */
#include "core/download/HttpClient.h"

#include "core/app/IniFile.h"

#include "support/FakeSite.h"
#include "support/TempEnvironment.h"
#include "support/TestBytes.h"
#include "support/TransferRecorder.h"

#include <httplib.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <thread>

using namespace std::chrono_literals;
using Kind = TransferRecorder::Kind;

namespace {
// A fake site per test, inside a fresh temporary environment.
class HttpClientTest : public TempEnvironmentTest {
protected:
    FakeSite site;
};

// One begin with the total first, one end last, counts that never go back
// and a final count equal to what was moved.
void ExpectFramedBody(const QList<TransferRecorder::Event>& events, int64_t total, int64_t count)
{
    ASSERT_GE(events.size(), 3);
    EXPECT_EQ(events.first().What, Kind::Begin);
    EXPECT_EQ(events.first().Value, total);
    EXPECT_EQ(events.last().What, Kind::End);
    // The size check above guarantees at least one Progress event, so last always ends on a
    // reported count.
    int64_t last = -1;
    // Only the events strictly between the first and the last are required to be Progress.
    for (qsizetype i = 1; i + 1 < events.size(); ++i) {
        EXPECT_EQ(events[i].What, Kind::Progress);
        EXPECT_GE(events[i].Value, last);
        last = events[i].Value;
    }
    EXPECT_EQ(last, count);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty array, which then fails any comparison with a non-empty
    // body.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

TEST_F(HttpClientTest, GetSendsTheConfiguredRequestHeaders)
{
    site.Page("", "/page", "hello");
    HttpClient client;
    client.SetUserAgent("Agent/1.0");
    client.SetContentType("application/x-www-form-urlencoded");
    client.SetAcceptLanguage("en");
    MemorySink body;

    ASSERT_TRUE(client.Get(site.Address("/page"), body)) << client.ErrorText().toStdString();
    EXPECT_EQ(body.Data(), "hello");
    EXPECT_EQ(client.ResponseCode(), 200);
    EXPECT_TRUE(client.ErrorText().isEmpty());
    const RecordedRequest request = site.Requests().last();
    EXPECT_EQ(request.Method, "GET");
    EXPECT_EQ(request.Header("User-Agent"), "Agent/1.0");
    EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.Header("Accept-Language"), "en");

    // After clearing, none of the three configured headers is sent at all.
    client.ClearRequestHeaders();
    ASSERT_TRUE(client.Get(site.Address("/page"), body));
    const RecordedRequest bare = site.Requests().last();
    EXPECT_FALSE(bare.HasHeader("User-Agent"));
    EXPECT_FALSE(bare.HasHeader("Content-Type"));
    EXPECT_FALSE(bare.HasHeader("Accept-Language"));
}

TEST_F(HttpClientTest, LargeBodyStreamsIntoAFileWithFramedProgress)
{
    // Six megabytes and 13 bytes, and both the announced total and the final count must equal this
    // exact size.
    const QByteArray video = PatternBytes(6 * 1024 * 1024 + 13);
    site.Page("", "/video.flv", video, "video/x-flv");
    TransferRecorder recorder;
    HttpClient client;
    client.SetNotifications(recorder.Notifications());
    const QString path = env.Root() + "video.flv";
    FileSink file(path);
    ASSERT_TRUE(file.Open());

    ASSERT_TRUE(client.Get(site.Address("/video.flv"), file)) << client.ErrorText().toStdString();
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(ReadFile(path), video);
    ExpectFramedBody(recorder.Events(TransferDirection::Receive), video.size(), video.size());
    // A GET sends no body, so nothing is reported in the Send direction.
    EXPECT_TRUE(recorder.Events(TransferDirection::Send).isEmpty());
    // Events name the client that reported them as their sender.
    EXPECT_EQ(recorder.Events().first().Sender, &client);
}

TEST_F(HttpClientTest, FailedAnswersKeepStatusAndLocationButNoBody)
{
    site.Status("", "/missing", 404, "<html>not here</html>");
    site.Redirect("", "/moved", "http://elsewhere.example/new", 302);
    site.Page("", "/new", "new body");
    site.Redirect("", "/relative", "/new", 301);
    // The site drops the connection partway through this body, so the status is 200 and the Get
    // still fails.
    site.DropMidBody("", "/cut", PatternBytes(200000));
    struct Case {
        const char* target;
        bool follow;
        int status;
        const char* location;
    } cases[] = {
        {"/missing", true, 404, ""},
        {"/moved", false, 302, "http://elsewhere.example/new"},
        {"/relative", false, 301, "/new"},
        {"/cut", true, 200, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        HttpClient client;
        client.SetFollowRedirects(c.follow);
        MemorySink body;
        EXPECT_FALSE(client.Get(site.Address(c.target), body));
        EXPECT_EQ(client.ResponseCode(), c.status);
        EXPECT_EQ(client.ResponseLocation(), c.location);
        EXPECT_FALSE(client.ErrorText().isEmpty());
        // Only the cut transfer may leave partial data in the sink, and a failed status writes
        // nothing there.
        if (c.status != 200) {
            EXPECT_TRUE(body.Data().isEmpty());
        }
    }

    // A client that follows redirects resolves the relative /new against the request address, and
    // then reports no Location.
    HttpClient following;
    MemorySink body;
    ASSERT_TRUE(following.Get(site.Address("/relative"), body));
    EXPECT_EQ(body.Data(), "new body");
    EXPECT_TRUE(following.ResponseLocation().isEmpty());
}

TEST_F(HttpClientTest, UnreachableServerFailsWithoutStatus)
{
    int closedPort = 0;
    {
        // The site is destroyed when the block ends, so nothing listens on its port by the time
        // the client connects.
        FakeSite gone;
        closedPort = gone.Port();
    }
    HttpClient client;
    MemorySink body;
    EXPECT_FALSE(client.Get(QString("http://127.0.0.1:%1/").arg(closedPort), body));
    // No answer was received, so the status stays 0.
    EXPECT_EQ(client.ResponseCode(), 0);
    EXPECT_FALSE(client.ErrorText().isEmpty());
}

TEST_F(HttpClientTest, DisconnectFromAnotherThreadEndsAStalledTransfer)
{
    // Each of these two paths leaves the request stalled at a different point, and nothing
    // releases them in this test.
    site.HoldBody("", "/no-body", PatternBytes(1000));
    site.HoldAnswer("", "/no-answer", "late");
    site.Page("", "/after", "fine");
    for (const QString path : {"/no-body", "/no-answer"}) {
        SCOPED_TRACE(path.toStdString());
        HttpClient client;
        MemorySink body;
        auto transfer = std::async(std::launch::async, [&] { return client.Get(site.Address(path), body); });
        // Waiting until the site has the request makes the Disconnect hit a transfer in progress,
        // not one that has yet to start.
        ASSERT_TRUE(site.WaitForRequest(path, 5s));

        const auto disconnectedAt = std::chrono::steady_clock::now();
        // Called from a separate thread, which is joined at once, to show that Disconnect ends a
        // transfer running on another thread.
        std::thread([&] { client.Disconnect(); }).join();
        ASSERT_EQ(transfer.wait_for(2s), std::future_status::ready);
        // The stalled transfer must end within two seconds of the Disconnect.
        EXPECT_LT(std::chrono::steady_clock::now() - disconnectedAt, 2s);
        EXPECT_FALSE(transfer.get());
        EXPECT_EQ(client.ErrorText(), "Disconnected");

        // The disconnect ended that transfer only.
        ASSERT_TRUE(client.Get(site.Address("/after"), body));
        EXPECT_EQ(body.Data(), "fine");
    }
}

TEST_F(HttpClientTest, DisconnectFromAProgressNotificationStopsTheTransfer)
{
    const QByteArray video = PatternBytes(8 * 1024 * 1024);
    site.Page("", "/video.flv", video);
    HttpClient client;
    TransferNotifications notifications;
    // Disconnects from inside the first progress callback, so the transfer stops early while
    // OnTransferEnd still runs.
    notifications.OnTransferProgress = [](HttpClient& sender, TransferDirection, int64_t) { sender.Disconnect(); };
    bool ended = false;
    notifications.OnTransferEnd = [&ended](HttpClient&, TransferDirection) { ended = true; };
    client.SetNotifications(notifications);
    MemorySink body;

    EXPECT_FALSE(client.Get(site.Address("/video.flv"), body));
    EXPECT_EQ(client.ErrorText(), "Disconnected");
    EXPECT_LT(body.Data().size(), video.size());
    EXPECT_TRUE(ended);
}

TEST_F(HttpClientTest, DisconnectBetweenTransfersLeavesTheNextOneAlone)
{
    site.Page("", "/page", "hello");
    HttpClient client;
    MemorySink body;
    ASSERT_TRUE(client.Get(site.Address("/page"), body));
    // A Disconnect with no transfer in progress is not carried over to the next request.
    client.Disconnect();
    EXPECT_TRUE(client.Get(site.Address("/page"), body));
}

TEST_F(HttpClientTest, ReadTimeoutEndsATransferThatStopsMoving)
{
    site.HoldBody("", "/stalled", PatternBytes(1000));
    HttpClient client;
    // With a 300 ms read timeout, the 3 s bound below leaves ample slack.
    client.SetReadTimeout(300);
    MemorySink body;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(client.Get(site.Address("/stalled"), body));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    EXPECT_EQ(client.ErrorText(), "Read timed out");
}

TEST_F(HttpClientTest, CookieStoreIsSharedByItsClientsOnly)
{
    site.Route("GET", "", FakeSite::ExactTarget("/login"), [](const RecordedRequest&, httplib::Response& response) {
        response.set_header("Set-Cookie", "LOGIN_INFO=abc123; Path=/");
        response.set_content("welcome", "text/html");
    });
    site.Page("", "/account", "account");
    auto store = std::make_shared<CookieStore>();
    HttpClient signIn(store), sameSession(store), other;
    MemorySink body;

    ASSERT_TRUE(signIn.Get(site.Address("/login"), body));
    // HasCookie ignores the letter case of the name, so LOGIN_INFO is found as login_info.
    EXPECT_TRUE(store->HasCookie("login_info"));
    EXPECT_FALSE(store->HasCookie("IS_ADULT"));
    ASSERT_TRUE(sameSession.Get(site.Address("/account"), body));
    EXPECT_EQ(site.Requests().last().Header("Cookie"), "LOGIN_INFO=abc123");
    // A client made without the shared store sends no cookie to the same site.
    ASSERT_TRUE(other.Get(site.Address("/account"), body));
    EXPECT_FALSE(site.Requests().last().HasHeader("Cookie"));
}

TEST_F(HttpClientTest, ClientsOnOneStoreWorkFromSeveralThreads)
{
    site.Route("GET", "", QRegularExpression("/visit\\?n=\\d+"), [](const RecordedRequest& request, httplib::Response& response) {
        // Each visit sets a cookie with its own name, built from the n in the query.
        response.set_header("Set-Cookie", ("visit" + request.QueryValue("n") + "=1; Path=/").toStdString());
        response.set_content("ok", "text/plain");
    });
    auto store = std::make_shared<CookieStore>();
    // 4 threads of 10 visits each use n = t * 10 + v, which runs from 0 to 39 and so gives 40
    // distinct cookie names.
    constexpr int kThreads = 4, kVisits = 10;
    std::vector<std::future<int>> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.push_back(std::async(std::launch::async, [&, t] {
            int succeeded = 0;
            for (int v = 0; v < kVisits; ++v) {
                // A new client for every visit, all on the one store, so the store is written from
                // four threads at once.
                HttpClient client(store);
                MemorySink body;
                succeeded += client.Get(site.Address(QString("/visit?n=%1").arg(t * kVisits + v)), body);
            }
            return succeeded;
        }));
    }
    for (auto& worker : workers)
        EXPECT_EQ(worker.get(), kVisits);
    // All 40 names being present shows that no Set-Cookie was lost between the threads.
    EXPECT_EQ(store->CookieNames().size(), kThreads * kVisits);
}

TEST_F(HttpClientTest, PostSendsTheFormAndReportsBothDirections)
{
    site.Route("POST", "", FakeSite::ExactTarget("/signup?next=/"), [](const RecordedRequest&, httplib::Response& response) {
        response.status = 303;
        response.set_header("Location", "http://host.example/index");
    });
    site.Route("POST", "", FakeSite::ExactTarget("/form"), [](const RecordedRequest&, httplib::Response& response) {
        response.set_content("saved", "text/plain");
    });
    TransferRecorder recorder;
    HttpClient client;
    client.SetFollowRedirects(false);
    client.SetContentType("application/x-www-form-urlencoded;charset=utf-8");
    client.SetNotifications(recorder.Notifications());
    // The username carries an escaped ampersand and the password 3000 bytes, and the server must
    // receive the form byte for byte.
    const QByteArray form = "current_form=loginForm&username=a%26b&password=" + QByteArray(3000, 'x');
    MemorySink body;

    ASSERT_TRUE(client.Post(site.Address("/form"), form, body));
    EXPECT_EQ(body.Data(), "saved");
    const RecordedRequest request = site.Requests().last();
    EXPECT_EQ(request.Method, "POST");
    EXPECT_EQ(request.Body, form);
    EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded;charset=utf-8");
    // Sending is framed by the whole form length, and receiving by the 5 bytes of saved.
    ExpectFramedBody(recorder.Events(TransferDirection::Send), form.size(), form.size());
    ExpectFramedBody(recorder.Events(TransferDirection::Receive), 5, 5);
    // The receive direction reports last, after the request has been sent.
    EXPECT_EQ(recorder.Events().last().Direction, TransferDirection::Receive);

    // With redirects off, a 303 answer fails the Post but keeps its code and Location.
    EXPECT_FALSE(client.Post(site.Address("/signup?next=/"), "a=1", body));
    EXPECT_EQ(client.ResponseCode(), 303);
    EXPECT_EQ(client.ResponseLocation(), "http://host.example/index");

    // The client goes back to plain GETs afterwards.
    site.Page("", "/page", "page");
    ASSERT_TRUE(client.Get(site.Address("/page"), body));
    EXPECT_EQ(site.Requests().last().Method, "GET");
    EXPECT_TRUE(site.Requests().last().Body.isEmpty());
}

TEST_F(HttpClientTest, MultipartPostStreamsTheFilePartInOrder)
{
    // The upload answers 303, so PostMultipart reports failure while the site still records every
    // part.
    site.Route("POST", "", FakeSite::ExactTarget("/upload"), [](const RecordedRequest&, httplib::Response& response) {
        response.status = 303;
    });
    const QString path = env.Root() + "clip.avi";
    const QByteArray content = PatternBytes(300000);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(content), content.size());
    }
    TransferRecorder recorder;
    HttpClient client;
    client.SetFollowRedirects(false);
    client.SetContentType("multipart/form-data");
    client.SetNotifications(recorder.Notifications());
    MemorySink body;

    // The parts must arrive in the given order, and the file part carries its file name from the
    // path and the content type as given.
    EXPECT_FALSE(client.PostMultipart(site.Address("/upload"),
                                      {FormPart::Field("upload_key", "KEY"), FormPart::Field("action_postvideo", "1"),
                                       FormPart::File("field_uploadfile", path, "", "video/x-flv")},
                                      body));
    EXPECT_EQ(client.ResponseCode(), 303);
    const RecordedRequest request = site.Requests().last();
    EXPECT_TRUE(request.Header("Content-Type").startsWith("multipart/form-data; boundary="));
    ASSERT_EQ(request.Parts.size(), 3);
    EXPECT_EQ(request.Parts[0].Name, "upload_key");
    EXPECT_EQ(request.Parts[0].Content, "KEY");
    EXPECT_EQ(request.Parts[1].Name, "action_postvideo");
    EXPECT_EQ(request.Parts[2].Name, "field_uploadfile");
    EXPECT_EQ(request.Parts[2].FileName, "clip.avi");
    EXPECT_EQ(request.Parts[2].ContentType, "video/x-flv");
    EXPECT_EQ(request.Parts[2].Content, content);
    const auto sent = recorder.Events(TransferDirection::Send);
    ASSERT_FALSE(sent.isEmpty());
    // The announced send total is larger than the file, since it also counts the other parts and
    // the multipart framing.
    EXPECT_GT(sent.first().Value, content.size());
    ExpectFramedBody(sent, sent.first().Value, sent.first().Value);

    // A missing file fails before any request is sent, and the error names the file.
    const int before = int(site.Requests().size());
    EXPECT_FALSE(client.PostMultipart(site.Address("/upload"),
                                      {FormPart::File("field_uploadfile", env.Root() + "absent.avi", "", "")}, body));
    EXPECT_EQ(site.Requests().size(), before);
    EXPECT_TRUE(client.ErrorText().contains("absent.avi"));
}

TEST_F(HttpClientTest, ConnectToRoutesRealHostNamesToTheFakeSite)
{
    site.Page("www.video.example", "/watch?v=abc", "watch page");
    // Connections to real host names reach this site while routing exists, and the site records
    // the host that was asked for.
    FakeSiteRouting routing(site);
    HttpClient client;
    MemorySink body;
    ASSERT_TRUE(client.Get("http://www.video.example/watch?v=abc", body)) << client.ErrorText().toStdString();
    EXPECT_EQ(body.Data(), "watch page");
    EXPECT_EQ(site.Requests().last().Host, "www.video.example");
    // The other host also reaches the site but matches no page, so the answer is a 404.
    EXPECT_FALSE(client.Get("http://other.example/watch?v=abc", body));
    EXPECT_EQ(client.ResponseCode(), 404);
}

TEST_F(HttpClientTest, NetworkSettingsLimitASilentServerAndAPageInMemory)
{
    // Written before any client is made, so every client below runs under these limits.
    AppIniFile().WriteInteger("Network", "StallTimeoutMs", 300);
    AppIniFile().WriteInteger("Network", "PageLimitBytes", 64 * 1024);
    site.HoldBody("", "/no-body", PatternBytes(1000));
    site.HoldAnswer("", "/no-answer", "late");
    for (const QString path : {"/no-body", "/no-answer"}) {
        SCOPED_TRACE(path.toStdString());
        HttpClient client;
        MemorySink body;
        auto transfer = std::async(std::launch::async, [&] { return client.Get(site.Address(path), body); });
        // Disconnecting only as a fallback makes a timeout that never fires fail the test instead
        // of hanging it.
        if (transfer.wait_for(5s) != std::future_status::ready)
            client.Disconnect();
        EXPECT_FALSE(transfer.get());
        EXPECT_EQ(client.ErrorText(), "Read timed out");
    }

    // A 200 KB page against a 64 KB limit, so the memory sink stops at 65536 bytes or fewer.
    const QByteArray page = PatternBytes(200 * 1024);
    site.Page("", "/endless", page);
    HttpClient client;
    MemorySink memory;
    EXPECT_FALSE(client.Get(site.Address("/endless"), memory));
    EXPECT_LE(memory.Data().size(), 64 * 1024);
    EXPECT_TRUE(client.ErrorText().contains("larger than 65536 bytes")) << client.ErrorText().toStdString();
    // Files go to disk whatever their size.
    QTemporaryDir dir;
    FileSink file(dir.filePath("page.bin"));
    ASSERT_TRUE(file.Open());
    // The same client writes the same page to a file sink, where the limit does not apply.
    EXPECT_TRUE(client.Get(site.Address("/endless"), file)) << client.ErrorText().toStdString();
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ReadFile(dir.filePath("page.bin")), page);
}

TEST_F(HttpClientTest, ConnectTimeoutEndsAConnectionThatIsNeverAccepted)
{
    AppIniFile().WriteInteger("Network", "ConnectTimeoutMs", 300);
    // A listener with no room in its queue, filled by a first connection,
    // leaves the next handshake unanswered.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // Bound to port 0, so the system picks a free port, which getsockname then reads back into
    // address.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    QList<int> fillers;
    for (int i = 0; i < 2; ++i) {
        // Non-blocking, so connect returns at once even though the queue is full.
        const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        fillers << filler;
    }

    HttpClient client;
    client.SetReadTimeout(0);
    MemorySink body;
    auto transfer = std::async(std::launch::async, [&] {
        return client.Get(QString("http://127.0.0.1:%1/").arg(ntohs(address.sin_port)), body);
    });
    if (transfer.wait_for(5s) != std::future_status::ready)
        client.Disconnect();
    EXPECT_FALSE(transfer.get());
    // Accepts timeout and timed out in any letter case.
    EXPECT_TRUE(client.ErrorText().contains(QRegularExpression("time(d )?out", QRegularExpression::CaseInsensitiveOption)))
        << client.ErrorText().toStdString();
    // The filler sockets and the listener are closed by hand, since nothing else owns them.
    for (const int filler : fillers)
        ::close(filler);
    ::close(listener);
}

TEST_F(HttpClientTest, RedirectionToHttpsIsRefused)
{
    // A second fake site stands in as the https target, and its empty request log shows that the
    // redirection was never followed.
    FakeSite tls;
    tls.Page("", "/secret", "over tls");
    const QString target = QString("https://127.0.0.1:%1/secret").arg(tls.Port());
    site.Redirect("", "/to-tls", target);
    HttpClient client;
    MemorySink body;
    EXPECT_FALSE(client.Get(site.Address("/to-tls"), body));
    EXPECT_EQ(client.ErrorText(), "Refused to follow a redirection to " + target);
    EXPECT_TRUE(tls.Requests().isEmpty());
    EXPECT_TRUE(body.Data().isEmpty());
}
