#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

// A bare HTTP/1.1 server on 127.0.0.1 for request targets that the fake
// site's HTTP library refuses (e.g. a second "?" in the query, which
// browsers and real servers accept). One request per connection, served one
// after another on the server's own thread; the handler gets the request
// head and body and returns the whole answer, head included.
class RawHttpServer {
public:
    struct Request {
        QByteArray Head; // request line and header lines, without the blank line
        QByteArray Body;
        QByteArray Target() const; // of the request line, as sent
        QByteArray Header(const QByteArray& name) const;
    };
    using Handler = std::function<QByteArray(const Request& request)>;

    explicit RawHttpServer(Handler handler);
    ~RawHttpServer();
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;

    int Port() const { return port_; }
    // A libcurl CONNECT_TO route that sends every host and port here.
    QString ConnectToRoute() const;
    QList<Request> Requests() const;

private:
    void Serve();
    void ServeConnection(int connection);

    Handler handler_;
    int listener_ = -1;
    int port_ = -1;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    QList<Request> requests_;
    std::thread thread_;
};
