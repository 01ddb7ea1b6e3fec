/*
 * Lets instances reach each other through a local socket whose name comes from the lock file path,
 * so both sides find it without sharing anything else. The running instance's server answers each
 * connection by dropping it and emitting Rung.
 */
#include "ui/app/InstanceBell.h"

#include "core/app/Log.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace {
QString SocketPath(const QString& lockPath)
{
    return lockPath + ".sock";
}
} // namespace

InstanceBell::InstanceBell(const QString& lockPath, QObject* parent)
    : QObject(parent), socketPath_(SocketPath(lockPath))
{
}

bool InstanceBell::Listen()
{
    // Only the lock holder gets here, so a socket already there is stale.
    QLocalServer::removeServer(socketPath_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketPath_)) {
        AddLogLine("The instance socket could not be made: " + server_->errorString());
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        // Several rings can arrive together; each pending connection is drained and signalled
        // once.
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            peer->disconnectFromServer();
            peer->deleteLater();
            emit Rung();
        }
    });
    return true;
}

bool InstanceBell::Ring(const QString& lockPath, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(SocketPath(lockPath));
    return socket.waitForConnected(timeoutMs);
}
