/*
 * Implements RegistryKey over an INI hive. Each normalised backslash key path is one section, and
 * each value is an entry tagged with its type. Every operation loads the hive afresh or runs
 * ModifyIniFile, so a RegistryKey holds only the hive path, its section name and its access. Open
 * checks or creates the key once; later calls see whatever the file holds then.
 */
#include "core/app/Registry.h"

#include "core/app/DataFolder.h"
#include "core/app/IniStorage.h"

#include <QDir>
#include <QFileInfo>

// Values are stored as INI entries of the key's section, "sz:" + escaped text
// or "dword:" + decimal, so the hive stays readable and keeps write order.

namespace {
const QString kString = QStringLiteral("sz:");
const QString kDword = QStringLiteral("dword:");

// Backslash is doubled first, so the backslashes written for CR and LF are not doubled again.
QString Escape(QString text)
{
    text.replace('\\', "\\\\");
    text.replace('\r', "\\r");
    text.replace('\n', "\\n");
    return text;
}

QString Unescape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        // A backslash takes the next character literally, except that n and r become LF and CR; a
        // lone trailing backslash is kept as is.
        if (text[i] == '\\' && i + 1 < text.size()) {
            const QChar next = text[++i];
            out += next == 'n' ? QChar('\n') : next == 'r' ? QChar('\r') : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

QString NormalizePath(QString path)
{
    while (path.contains("\\\\"))
        path.replace("\\\\", "\\");
    while (path.startsWith('\\'))
        path.remove(0, 1);
    while (path.endsWith('\\'))
        path.chop(1);
    return path;
}

IniDocument LoadHive(const QString& hive)
{
    return LoadIniDocument(hive);
}

// An existing path must be a writable regular file; otherwise the folder is created and must
// itself be writable so the file can be made.
bool HiveWritable(const QString& hive)
{
    const QFileInfo info(hive);
    if (info.exists())
        return info.isFile() && info.isWritable();
    return QDir().mkpath(info.absolutePath()) && QFileInfo(info.absolutePath()).isWritable();
}
} // namespace

QString RegistryHivePath()
{
    const QString custom = qEnvironmentVariable("CLIPFOLIO_REGISTRY");
    if (!custom.isEmpty())
        return custom;
    return ConfigFolder() + "registry.ini";
}

std::optional<RegistryKey> RegistryKey::Open(const QString& keyPath, Access access, bool create)
{
    const QString hive = RegistryHivePath();
    const QString path = NormalizePath(keyPath);
    if (access == Access::Write && !HiveWritable(hive))
        return std::nullopt;
    if (!LoadHive(hive).HasSection(path)) {
        if (!create || access != Access::Write)
            return std::nullopt;
        // The result is not used. The lambda returns false when a concurrent writer made the
        // section, which ModifyIniFile reports as failure, so success is judged by reloading the
        // hive.
        ModifyIniFile(hive, [&](IniDocument& doc) {
            if (doc.HasSection(path))
                return false; // another writer made it meanwhile
            doc.EnsureSection(path);
            return true;
        });
        if (!LoadHive(hive).HasSection(path))
            return std::nullopt;
    }
    return RegistryKey(hive, path, access);
}

bool RegistryKey::ValueExists(const QString& name) const
{
    return LoadHive(hive_).Value(path_, name).has_value();
}

std::optional<QString> RegistryKey::ReadString(const QString& name) const
{
    const auto raw = LoadHive(hive_).Value(path_, name);
    // A value stored as dword reads as missing here, just as ReadInteger misses a string value.
    if (!raw || !raw->startsWith(kString))
        return std::nullopt;
    return Unescape(raw->mid(kString.size()));
}

std::optional<quint32> RegistryKey::ReadInteger(const QString& name) const
{
    const auto raw = LoadHive(hive_).Value(path_, name);
    if (!raw || !raw->startsWith(kDword))
        return std::nullopt;
    bool ok = false;
    const quint32 value = raw->mid(kDword.size()).toUInt(&ok);
    return ok ? std::optional<quint32>(value) : std::nullopt;
}

QStringList RegistryKey::ValueNames() const
{
    return LoadHive(hive_).Keys(path_);
}

bool RegistryKey::WriteString(const QString& name, const QString& value) const
{
    if (access_ != Access::Write)
        return false;
    return ModifyIniFile(hive_, [&](IniDocument& doc) {
        doc.SetValue(path_, name, kString + Escape(value));
        return true;
    });
}

bool RegistryKey::WriteInteger(const QString& name, quint32 value) const
{
    if (access_ != Access::Write)
        return false;
    return ModifyIniFile(hive_, [&](IniDocument& doc) {
        doc.SetValue(path_, name, kDword + QString::number(value));
        return true;
    });
}

bool RegistryKey::DeleteSubKey(const QString& name) const
{
    if (access_ != Access::Write)
        return false;
    // Matching is case-insensitive on the sub-key and anything below it, so deleting "Log" also
    // removes "Log\X". A missing sub-key writes nothing and returns false.
    const QString sub = NormalizePath(path_ + "\\" + name);
    return ModifyIniFile(hive_, [&](IniDocument& doc) {
        if (!doc.HasSection(sub))
            return false;
        for (const QString& section : doc.Sections())
            if (section.compare(sub, Qt::CaseInsensitive) == 0
                || section.startsWith(sub + "\\", Qt::CaseInsensitive))
                doc.RemoveSection(section);
        return true;
    });
}
