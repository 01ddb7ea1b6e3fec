#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Everything the application does outside itself: opening addresses and
// documents, showing a file in the file manager, powering the machine off,
// starting the external update programs and holding the screen saver off. The defaults act for real;
// tests replace them (ShellActions() returns the one set).
struct TShellActions {
    // Opens a web address or a document with its default program.
    std::function<bool(const QString& address)> OpenAddress;
    // Shows a file (selected) or a folder in the file manager.
    std::function<bool(const QString& path)> ShowInFileManager;
    // Shows the properties of a file: the file manager's sheet, else a
    // small dialog of path, size, times and permissions.
    std::function<bool(const QString& path)> ShowProperties;
    // Forced power-off of the machine.
    std::function<bool()> PowerOff;
    // Starts a program detached, shown normally.
    std::function<bool(const QString& program, const QStringList& arguments)> StartProgram;
    // Keeps the desktop's screen saver off until UnInhibitScreenSaver gets
    // the cookie back; empty, with the desktop's reason in error, when not.
    std::function<std::optional<quint32>(const QString& why, QString& error)> InhibitScreenSaver;
    std::function<void(quint32 cookie)> UnInhibitScreenSaver;
};

TShellActions& ShellActions();
// The actions that act for real.
TShellActions DefaultShellActions();

// Opens a web address or document (the application's "open" verb). These
// two tell the user (a message and a log line) when the desktop started no
// program for it.
bool OpenAddress(const QString& address);
// Shows a file selected in the file manager, or opens a folder.
bool ShowInFileManager(const QString& path);
