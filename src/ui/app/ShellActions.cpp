/*
 * Supplies the real desktop actions behind the TShellActions hooks, plus the user-facing wrappers
 * over them. Most actions first ask a freedesktop D-Bus service (file manager, logind, screen
 * saver). When no reply comes, they fall back to opening a URL, showing a local dialog or starting
 * a detached process. ShellActions holds one table, built from DefaultShellActions on first use,
 * which callers may overwrite. OpenAddress and ShowInFileManager read their hooks from that table
 * at each call and report a failed or absent hook to the user.
 */
#include "ui/app/ShellActions.h"

#include "core/app/Log.h"
#include "ui/app/MessageBox.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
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
        // ShowItems takes a list of file URIs and a second string, sent empty here.
        call << QStringList{QUrl::fromLocalFile(info.absoluteFilePath()).toString()} << QString();
        // Blocks the calling thread for up to five seconds; any non-reply, whether an error or a
        // timeout, falls through to opening the folder that holds the file, without selecting it.
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return true;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()));
    }
    // Folders, and paths that do not exist as files, are opened directly instead of being
    // selected.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

// The freedesktop file manager's properties sheet, falling back to a small
// dialog of our own.
bool ShowFileProperties(const QString& path)
{
    const QFileInfo info(path);
    // A missing path returns false before any D-Bus call or dialog.
    if (!info.exists())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1",
                                                       "/org/freedesktop/FileManager1",
                                                       "org.freedesktop.FileManager1", "ShowItemProperties");
    call << QStringList{QUrl::fromLocalFile(info.absoluteFilePath()).toString()} << QString();
    if (QDBusConnection::sessionBus().call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage)
        return true;
    const QLocale locale;
    // The fallback dialog formats the size and times in the user's locale; where the file system
    // records no creation time, the metadata change time is shown under Created.
    const QString text = QString("%1\n\nSize: %2 bytes\nModified: %3\nCreated: %4\nPermissions: %5%6")
                             .arg(info.absoluteFilePath(), locale.toString(info.size()),
                                  locale.toString(info.lastModified(), QLocale::LongFormat),
                                  locale.toString(info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime(),
                                                  QLocale::LongFormat),
                                  info.isReadable() ? "read" : "", info.isWritable() ? ", write" : ", read-only");
    QMessageBox box(QMessageBox::Information, "Properties", text, QMessageBox::Ok);
    // Plain text, so a path containing markup characters is shown literally.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    // True once the dialog has been shown, whatever the user does with it.
    return true;
}

// logind's PowerOff; the machine's own command when logind does not answer.
bool PowerOffMachine()
{
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                                       "org.freedesktop.login1.Manager", "PowerOff");
    // The boolean is logind's interactive flag, passed as false.
    call << false;
    const QDBusMessage reply = QDBusConnection::systemBus().call(call, QDBus::Block, 5000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    // Reports only whether systemctl could be started, not whether the machine actually goes down.
    return QProcess::startDetached("systemctl", {"poweroff"});
}

QDBusMessage ScreenSaverCall(const QString& method)
{
    return QDBusMessage::createMethodCall("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                          "org.freedesktop.ScreenSaver", method);
}

// The freedesktop screen saver's Inhibit; the hold ends with UnInhibit or
// when the application's bus connection closes.
std::optional<quint32> InhibitSessionScreenSaver(const QString& why, QString& error)
{
    QDBusMessage call = ScreenSaverCall("Inhibit");
    call << QCoreApplication::applicationName() << why;
    // A two-second limit keeps an absent screen saver service from stalling the caller for long.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
    // Only a reply carrying exactly one value is taken as the cookie; anything else is a failure.
    if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1)
        return reply.arguments().first().toUInt();
    // A failure whose reply carries no error text is reported as "no answer".
    error = reply.errorMessage().isEmpty() ? QStringLiteral("no answer") : reply.errorMessage();
    return std::nullopt;
}

void UnInhibitSessionScreenSaver(quint32 cookie)
{
    QDBusMessage call = ScreenSaverCall("UnInhibit");
    call << cookie;
    // No reply is awaited, so a release the desktop rejects goes unnoticed.
    QDBusConnection::sessionBus().call(call, QDBus::NoBlock);
}
} // namespace

TShellActions DefaultShellActions()
{
    // Every one of the seven hooks is filled, so the defaults never leave a hook empty.
    TShellActions actions;
    actions.OpenAddress = [](const QString& address) { return QDesktopServices::openUrl(AddressToUrl(address)); };
    actions.ShowInFileManager = RevealInFileManager;
    actions.ShowProperties = ShowFileProperties;
    actions.PowerOff = PowerOffMachine;
    actions.StartProgram = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    actions.InhibitScreenSaver = InhibitSessionScreenSaver;
    actions.UnInhibitScreenSaver = UnInhibitSessionScreenSaver;
    return actions;
}

TShellActions& ShellActions()
{
    // Built on the first call and shared afterwards; assigning to fields of the returned reference
    // replaces those hooks for every later caller.
    static TShellActions actions = DefaultShellActions();
    return actions;
}

namespace {
// The desktop gave no program for it: say so rather than doing nothing.
bool Reported(bool started, const QString& what)
{
    // The warning has no parent window and goes out alongside a log line; the result is passed
    // through unchanged.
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
    // An empty hook counts as a failure and is reported the same way as a desktop that started
    // nothing.
    return Reported(ShellActions().OpenAddress && ShellActions().OpenAddress(address), address);
}

bool ShowInFileManager(const QString& path)
{
    return Reported(ShellActions().ShowInFileManager && ShellActions().ShowInFileManager(path), path);
}
