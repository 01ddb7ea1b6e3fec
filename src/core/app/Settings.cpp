/*
 * Keeps the application's settings in two stores: start-up values and URL history in the registry
 * key, paths and pop-box choices in the INI file. Every INI write is gated by CanWriteSettings,
 * which opens the key for writing and creates it when missing. A guarded write may therefore
 * create the key first, and no write result reaches the caller.
 */
#include "core/app/Settings.h"

#include "core/app/Guid.h"
#include "core/app/IniFile.h"
#include "core/app/Registry.h"
#include "core/app/SiteHosts.h"

#include <QStandardPaths>

namespace {
const QString kLogKey = kAppRegistryKey + "\\Log";

void GuardedWrite(const QString& section, const QString& key, const QString& value)
{
    if (CanWriteSettings())
        AppIniFile().WriteString(section, key, value);
}

void GuardedWrite(const QString& section, const QString& key, int value)
{
    GuardedWrite(section, key, QString::number(value));
}

// A value that is missing or not stored as a string is replaced by the default, which is returned
// even when that write fails.
QString ReadOrWriteDefault(const RegistryKey& key, const QString& name, const QString& defaultValue)
{
    if (const auto value = key.ReadString(name))
        return *value;
    key.WriteString(name, defaultValue);
    return defaultValue;
}
} // namespace

TMyRegistryInfo ReadRegistrySettings(const QString& runningVersion)
{
    TMyRegistryInfo info;
    const auto key = RegistryKey::Open(kAppRegistryKey, RegistryKey::Access::Write, true);
    if (!key)
        return info;
    info.HelpURL = ReadOrWriteDefault(*key, "HelpURL", MakerAddress("/products/multimedia/kestrix-clipfolio/help/"));
    info.HomePage = ReadOrWriteDefault(*key, "HomePage", MakerProductPage());
    info.Version = ReadOrWriteDefault(*key, "Version", runningVersion);
    // Any nonzero stored value means true; a missing or non-integer one becomes true, and 1 is
    // written back.
    if (const auto check = key->ReadInteger("CheckUpdate")) {
        info.CheckUpdate = *check != 0;
    } else {
        info.CheckUpdate = true;
        key->WriteInteger("CheckUpdate", 1);
    }
    return info;
}

bool CanWriteSettings()
{
    return RegistryKey::Open(kAppRegistryKey, RegistryKey::Access::Write, true).has_value();
}

QString ReadDefaultDownloadPath(const QString& defaultPath)
{
    return AppIniFile().ReadString("DefaultPath", "Download", defaultPath);
}

void WriteDefaultDownloadPath(const QString& path)
{
    GuardedWrite("DefaultPath", "Download", path);
}

int ReadPopBoxCategory()
{
    // The default applies only when the key is missing; a present but non-numeric value reads as
    // 0.
    return AppIniFile().ReadInteger("PopBox", "Category", 4);
}

void WritePopBoxCategory(int category)
{
    GuardedWrite("PopBox", "Category", category);
}

int ReadPopBoxShowFlag()
{
    return AppIniFile().ReadInteger("PopBox", "ShowFlag", 1);
}

void WritePopBoxShowFlag(int flag)
{
    GuardedWrite("PopBox", "ShowFlag", flag);
}

QString ReadCapturePath(const QString& defaultPath)
{
    return AppIniFile().ReadString("DefaultPath", "Capture", defaultPath);
}

void WriteCapturePath(const QString& path)
{
    GuardedWrite("DefaultPath", "Capture", path);
}

QString ReadSnapShotPath(const QString& defaultPath)
{
    return AppIniFile().ReadString("DefaultPath", "SnapShot", defaultPath);
}

void WriteSnapShotPath(const QString& path)
{
    GuardedWrite("DefaultPath", "SnapShot", path);
}

void ReadUrlHistory(QStringList& list)
{
    const auto key = RegistryKey::Open(kLogKey, RegistryKey::Access::Read, false);
    if (!key)
        return;
    // Appends to the caller's list without clearing it, in write order; values not stored as
    // strings are skipped.
    for (const QString& name : key->ValueNames())
        if (const auto address = key->ReadString(name))
            list.append(*address);
}

bool UrlHistoryContains(const QString& address)
{
    QStringList history;
    ReadUrlHistory(history);
    return history.contains(address, Qt::CaseSensitive);
}

void AddUrlHistory(const QString& address)
{
    // The match is exact and case-sensitive, so addresses that differ only in case are both kept.
    if (UrlHistoryContains(address))
        return;
    if (const auto key = RegistryKey::Open(kLogKey, RegistryKey::Access::Write, true))
        key->WriteString(NewGuidText(), address);
}

void ClearUrlHistory()
{
    // Drops the whole Log sub-key and any keys below it at once.
    if (const auto key = RegistryKey::Open(kAppRegistryKey, RegistryKey::Access::Write, true))
        key->DeleteSubKey("Log");
}

QString CommonVideosFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    // An undetermined location is empty and becomes "/".
    if (!folder.endsWith('/'))
        folder += '/';
    return folder;
}
