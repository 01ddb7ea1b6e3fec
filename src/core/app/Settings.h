#pragma once
#include <QString>
#include <QStringList>

// The values read once at start from the application's registry key.
struct TMyRegistryInfo {
    QString Version;
    QString HomePage;
    QString HelpURL;
    bool CheckUpdate = false;
};

// Reads (and writes missing defaults of) the registry values in the order
// HelpURL, HomePage, Version, CheckUpdate. A missing Version is the running
// one: no installer writes it here, and without it every start would find
// the maker's version newer. All members stay empty or false when the key
// cannot be opened.
TMyRegistryInfo ReadRegistrySettings(const QString& runningVersion);

// Whether the application key can be opened for writing (created if missing).
// Guards most INI writes.
bool CanWriteSettings();

QString ReadDefaultDownloadPath(const QString& defaultPath);
void WriteDefaultDownloadPath(const QString& path);
int ReadPopBoxCategory();
void WritePopBoxCategory(int category);
int ReadPopBoxShowFlag();
void WritePopBoxShowFlag(int flag);
QString ReadCapturePath(const QString& defaultPath);
void WriteCapturePath(const QString& path);
QString ReadSnapShotPath(const QString& defaultPath);
void WriteSnapShotPath(const QString& path);

// URL history in the "Log" sub-key: one value per address, named by a GUID.
void ReadUrlHistory(QStringList& list);
bool UrlHistoryContains(const QString& address);
void AddUrlHistory(const QString& address);
void ClearUrlHistory();

// The common videos folder followed by "/": the default download folder.
QString CommonVideosFolder();
