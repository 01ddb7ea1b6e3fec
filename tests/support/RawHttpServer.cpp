/*
 * Runs a minimal HTTP server on a loopback socket with a kernel-chosen port, served by a single
 * thread that accepts one connection at a time. Each connection is read until the head and the
 * Content-Length body have arrived, recorded under the mutex, passed to the handler, answered with
 * the handler's bytes and closed. Both loops poll with a short time-out, so the destructor's stop
 * flag is noticed without a connection arriving.
 */
#include "support/RawHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Bounds how long the loops take to notice stopping_ after the destructor sets it.
constexpr int kPollMilliseconds = 50;
// Stops reading once a request reaches this size, whatever Content-Length claims.
constexpr qsizetype kMaxRequestBytes = 1 << 20;
} // namespace

QByteArray RawHttpServer::Request::Target() const
{
    // The target is the second word of the request line: "GET /a?b?c HTTP/1.1" gives "/a?b?c".
    const QList<QByteArray> words = Head.left(Head.indexOf("\r\n")).split(' ');
    return words.size() > 1 ? words[1] : QByteArray();
}

QByteArray RawHttpServer::Request::Header(const QByteArray& name) const
{
    // Lines are split on "\n" and trimmed, which drops the "\r"; the first header with a matching
    // name wins.
    for (const QByteArray& line : Head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

RawHttpServer::RawHttpServer(Handler handler) : handler_(std::move(handler))
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port is left at 0, so the kernel picks a free one, read back by getsockname below.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // On any failure port_ stays -1 and no thread starts.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
        || ::listen(listener_, 8) != 0
        || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

RawHttpServer::~RawHttpServer()
{
    // The thread sees the flag within one poll interval and is joined before the listening socket
    // is closed.
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
    if (listener_ >= 0)
        ::close(listener_);
}

QString RawHttpServer::ConnectToRoute() const
{
    // Empty host and port before the target tell libcurl to connect every host and port here.
    return QString("::127.0.0.1:%1").arg(port_);
}

QList<RawHttpServer::Request> RawHttpServer::Requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

void RawHttpServer::Serve()
{
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // A time-out or error just goes round to check stopping_ again.
        if (::poll(&waiting, 1, kPollMilliseconds) <= 0)
            continue;
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0)
            continue;
        ServeConnection(connection);
        ::close(connection);
    }
}

void RawHttpServer::ServeConnection(int connection)
{
    QByteArray received;
    qsizetype headEnd = -1;
    qsizetype bodyLength = 0;
    while (!stopping_ && received.size() < kMaxRequestBytes) {
        // Done once the head, its blank line and the declared body length are all in.
        if (headEnd >= 0 && received.size() >= headEnd + 4 + bodyLength)
            break;
        pollfd waiting{connection, POLLIN, 0};
        if (::poll(&waiting, 1, kPollMilliseconds) <= 0)
            continue;
        char buffer[4096];
        const ssize_t count = ::recv(connection, buffer, sizeof(buffer), 0);
        // A closed or failed connection is dropped without recording a request.
        if (count <= 0)
            return;
        received.append(buffer, qsizetype(count));
        if (headEnd < 0 && (headEnd = received.indexOf("\r\n\r\n")) >= 0)
            bodyLength = Request{received.left(headEnd), {}}.Header("Content-Length").toLongLong();
    }
    if (headEnd < 0)
        return;
    // Bytes beyond the declared body length are dropped from the recorded request.
    Request request{received.left(headEnd), received.mid(headEnd + 4, bodyLength)};
    {
        std::lock_guard lock(mutex_);
        requests_.append(request);
    }
    const QByteArray answer = handler_(request);
    for (qsizetype sent = 0; sent < answer.size();) {
        // MSG_NOSIGNAL keeps a client that has gone away from raising SIGPIPE; the send then just
        // fails and ends the answer.
        const ssize_t count = ::send(connection, answer.constData() + sent, size_t(answer.size() - sent), MSG_NOSIGNAL);
        if (count <= 0)
            return;
        sent += count;
    }
}
