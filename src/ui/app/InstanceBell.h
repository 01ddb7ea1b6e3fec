#pragma once
#include <QObject>
#include <QString>

class QLocalServer;

// How a second start reaches the running instance: the instance listens on a
// local socket beside its lock file (only this user may connect) and a
// second start rings it before it exits. A ring carries no data and asks
// for one thing only: show the main window.
class InstanceBell : public QObject {
    Q_OBJECT
public:
    // lockPath: the instance lock file; the socket is that path + ".sock".
    explicit InstanceBell(const QString& lockPath, QObject* parent = nullptr);

    // For the instance holding the lock: replaces a socket left by an
    // instance that died, then listens. False (with the reason logged) when
    // the socket cannot be made; the application still runs.
    bool Listen();
    // For a second start: true when a running instance took the ring within
    // timeoutMs.
    static bool Ring(const QString& lockPath, int timeoutMs = 3000);

signals:
    void Rung();

private:
    QString socketPath_;
    QLocalServer* server_ = nullptr;
};
