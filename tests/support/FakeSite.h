#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace httplib {
class Server;
struct Response;
} // namespace httplib

// One part of a multipart form as the fake site received it.
struct RecordedPart {
    QString Name;
    QString FileName;
    QString ContentType;
    QByteArray Content;
};

// One request as the fake site received it.
struct RecordedRequest {
    QString Method;
    QString Host;   // from the Host header, without the port
    QString Path;   // decoded, without the query
    QString Target; // path and query as sent
    QList<QPair<QString, QString>> Headers;
    QList<QPair<QString, QString>> Query; // decoded query parameters
    QByteArray Body;                      // empty for a multipart form: see Parts
    QList<RecordedPart> Parts;            // multipart form parts, in the order sent

    // First value of a header (name compared without regard to case); empty when absent.
    QString Header(const QString& name) const;
    bool HasHeader(const QString& name) const;
    // First value of a query parameter; empty when absent.
    QString QueryValue(const QString& key) const;
};

// A web site in the test process, on 127.0.0.1 and a free port, that
// answers from a table of routes and records every request. Tests reach it
// through the real HTTP client: either by its own address, or under the real
// host names with CLIPFOLIO_CONNECT_TO set to ConnectToRoute() (see
// FakeSiteRouting). The pages of each area of the application live in a
// file of their own that adds routes (e.g. FakeVideoPages.h).
//
// Routes are matched against the host and the request target (path and
// query as sent); the route added last wins, so a test can replace a page.
// Requests without a route get 404. Handlers run on the server's threads.
class FakeSite {
public:
    using Handler = std::function<void(const RecordedRequest& request, httplib::Response& response)>;

    // Listening when constructed, on the port given or else on a free one
    // (Port() is -1 when the port could not be had).
    explicit FakeSite(int port = 0);
    ~FakeSite(); // releases held bodies, then stops
    FakeSite(const FakeSite&) = delete;
    FakeSite& operator=(const FakeSite&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:PORT" + path.
    QString Address(const QString& path) const;
    // A libcurl CONNECT_TO route that sends every host and port here.
    QString ConnectToRoute() const;

    // The general route: method ("GET", "POST", ...), host ("" for any,
    // compared without regard to case) and a pattern that must match the
    // whole request target.
    void Route(const QString& method, const QString& host, const QRegularExpression& target, Handler handler);

    // One-liners for GET routes on an exact target ("/path?query" as sent).
    void Page(const QString& host, const QString& target, const QByteArray& body,
              const QString& contentType = "text/html");
    void Redirect(const QString& host, const QString& target, const QString& location, int status = 302);
    void Status(const QString& host, const QString& target, int status, const QByteArray& body = {});
    // Declares the whole length, sends the first half of the body, then
    // drops the connection.
    void DropMidBody(const QString& host, const QString& target, const QByteArray& body);
    // Sends the header at once and the body only after ReleaseHeldBodies; a
    // body that is never released never comes.
    void HoldBody(const QString& host, const QString& target, const QByteArray& body);
    // Sends nothing at all, not even the status line, until
    // ReleaseHeldBodies; then answers with the body.
    void HoldAnswer(const QString& host, const QString& target, const QByteArray& body);
    void ReleaseHeldBodies();

    // Called on the server's thread with every request as it arrives, before
    // it is answered (e.g. to log requests).
    void SetRequestObserver(std::function<void(const RecordedRequest& request)> observer);
    // Whether requests are kept for Requests() and the waits below (on by
    // default; a long-running site turns it off to keep its memory flat).
    void SetRecording(bool record);

    QList<RecordedRequest> Requests() const;
    int CountRequests(const QString& path) const;
    // Waits until a request for the path has arrived; false after the time-out.
    bool WaitForRequest(const QString& path, std::chrono::milliseconds timeout) const;

    // An exact-target pattern for Route.
    static QRegularExpression ExactTarget(const QString& target);

private:
    struct RouteEntry {
        QString Method;
        QString Host;
        QRegularExpression Target;
        Handler Serve;
    };

    void Dispatch(const RecordedRequest& request, httplib::Response& response) const;
    void Record(const RecordedRequest& request);
    // Waits until held bodies are released (true) or the site stops (false).
    bool WaitForRelease();

    std::unique_ptr<httplib::Server> server_;
    int port_ = -1;
    std::thread listener_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    QList<RouteEntry> routes_;
    QList<RecordedRequest> requests_;
    std::function<void(const RecordedRequest&)> observer_;
    bool recording_ = true;
    bool released_ = false;
    bool stopping_ = false;
};

// Sets CLIPFOLIO_CONNECT_TO to a site's route for its lifetime, so that
// every HTTP client made meanwhile reaches the site under any host name.
class FakeSiteRouting {
public:
    explicit FakeSiteRouting(const FakeSite& site);
    ~FakeSiteRouting();
    FakeSiteRouting(const FakeSiteRouting&) = delete;
    FakeSiteRouting& operator=(const FakeSiteRouting&) = delete;

private:
    QByteArray saved_;
};
