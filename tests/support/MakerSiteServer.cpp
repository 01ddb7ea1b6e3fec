/*
 * Serves fixed answers on a loopback httplib server running on its own thread, looked up by
 * canonical path in a table that Put and PutFailureWithLocation fill. The request handler, the
 * setters and Requests all take one mutex, so answers may be changed while requests arrive. Every
 * GET is counted, including those that get 404.
 */
#include "support/MakerSiteServer.h"

#include "core/app/IniFile.h"

#include <httplib.h>

#include <QRegularExpression>

#include <thread>

namespace {
std::string Canonical(const std::string& path)
{
    // Both stored and requested paths pass through here, so "//files///a" and "/files/a" meet at
    // the same key.
    return QString::fromStdString(path).replace(QRegularExpression("/+"), "/").toStdString();
}

struct Answer {
    int status = 200;
    std::string body;
    std::string location;
};
} // namespace

struct MakerSiteServer::Impl {
    httplib::Server server;
    std::thread thread;
    mutable std::mutex mutex;
    std::map<std::string, Answer> answers;
    std::map<std::string, int> requests;
};

MakerSiteServer::MakerSiteServer() : impl_(std::make_unique<Impl>())
{
    impl_->server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        // The lock covers counting, lookup and answering, so a concurrent Put cannot change the
        // entry midway.
        std::lock_guard lock(impl_->mutex);
        const std::string path = Canonical(request.path);
        ++impl_->requests[path];
        const auto it = impl_->answers.find(path);
        if (it == impl_->answers.end()) {
            response.status = 404;
            return;
        }
        response.status = it->second.status;
        if (!it->second.location.empty())
            response.set_header("Location", it->second.location);
        response.set_content(it->second.body, "application/octet-stream");
    });
    port_ = impl_->server.bind_to_any_port("127.0.0.1");
    // The listener thread captures this, so the destructor must stop and join it before impl_ goes
    // away.
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    // The socket already listens; wait only so that stop() cannot come first.
    while (!impl_->server.is_running())
        std::this_thread::yield();
}

MakerSiteServer::~MakerSiteServer()
{
    // Stop first so that listen_after_bind returns and the join can finish.
    impl_->server.stop();
    if (impl_->thread.joinable())
        impl_->thread.join();
}

void MakerSiteServer::BecomeMakerHost() const
{
    AppIniFile().WriteString("Hosts", "Maker", Host());
}

void MakerSiteServer::Put(const QString& path, const QByteArray& body)
{
    std::lock_guard lock(impl_->mutex);
    // A later Put on the same path replaces the earlier answer, including any failure answer.
    impl_->answers[Canonical(path.toStdString())] = {200, body.toStdString(), {}};
}

void MakerSiteServer::PutFailureWithLocation(const QString& path, int status, const QString& location)
{
    std::lock_guard lock(impl_->mutex);
    // A failure answer has an empty body; the Location header is sent only when location is not
    // empty.
    impl_->answers[Canonical(path.toStdString())] = {status, {}, location.toStdString()};
}

int MakerSiteServer::Requests(const QString& path) const
{
    std::lock_guard lock(impl_->mutex);
    const auto it = impl_->requests.find(Canonical(path.toStdString()));
    // Zero for a path never requested.
    return it == impl_->requests.end() ? 0 : it->second;
}
