#include "ui/app/ShellActions.h"

#include "core/app/Log.h"
#include "ui/app/MessageBox.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {
QUrl AddressToUrl(const QString& address)
{
    const QUrl url(address);
    return url.scheme().isEmpty() || url.scheme().size() == 1 ? QUrl::fromLocalFile(address) : url;
}

// The freedesktop file manager call, falling back to opening the folder.
bool RevealInFileManager(const QString& path)
{
    const QFileInfo info(path);
    if (info.isFile()) {
        QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1",
                                                           "/org/freedesktop/FileManager1",
                                                           "org.freedesktop.FileManager1", "ShowItems");
        call << QStringList{QUrl::fromLocalFile(info.absoluteFilePath()).toString()} << QString();
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return true;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()));
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

// logind's PowerOff; the machine's own command when logind does not answer.
bool PowerOffMachine()
{
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                                       "org.freedesktop.login1.Manager", "PowerOff");
    call << false;
    const QDBusMessage reply = QDBusConnection::systemBus().call(call, QDBus::Block, 5000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    return QProcess::startDetached("systemctl", {"poweroff"});
}
} // namespace

TShellActions DefaultShellActions()
{
    TShellActions actions;
    actions.OpenAddress = [](const QString& address) { return QDesktopServices::openUrl(AddressToUrl(address)); };
    actions.ShowInFileManager = RevealInFileManager;
    actions.PowerOff = PowerOffMachine;
    actions.StartProgram = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    return actions;
}

TShellActions& ShellActions()
{
    static TShellActions actions = DefaultShellActions();
    return actions;
}

namespace {
// The desktop gave no program for it: say so rather than doing nothing.
bool Reported(bool started, const QString& what)
{
    if (!started) {
        const QString text = "No program could be started to open " + what + ".";
        AddLogLine(text);
        ShowPlatformMessage(nullptr, mtWarning, text, mbOK);
    }
    return started;
}
} // namespace

bool OpenAddress(const QString& address)
{
    return Reported(ShellActions().OpenAddress && ShellActions().OpenAddress(address), address);
}

bool ShowInFileManager(const QString& path)
{
    return Reported(ShellActions().ShowInFileManager && ShellActions().ShowInFileManager(path), path);
}
