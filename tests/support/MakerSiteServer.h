#pragma once
#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <string>

// A stand-in for the maker's web site on 127.0.0.1: serves the files put
// into it by path (any number of "/" in a row counts as one) and points the
// application's maker host at itself through the INI file of the current
// (temporary) program folder. A path may instead answer with a status and a
// Location header. Requests are counted by path.
class MakerSiteServer {
public:
    MakerSiteServer();
    ~MakerSiteServer();
    MakerSiteServer(const MakerSiteServer&) = delete;
    MakerSiteServer& operator=(const MakerSiteServer&) = delete;

    int Port() const { return port_; }
    QString Host() const { return "127.0.0.1:" + QString::number(port_); }
    // Writes [Hosts] Maker = Host() into the application's INI file.
    void BecomeMakerHost() const;

    void Put(const QString& path, const QByteArray& body);
    void PutFailureWithLocation(const QString& path, int status, const QString& location);
    int Requests(const QString& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};
