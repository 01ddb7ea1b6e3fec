#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// A small stand-in for the registry hive the application keeps its key in:
// keys named by backslash paths (compared without regard to letter case),
// each with string and 32-bit values enumerated in the order they were
// written. The hive is one file in the user's config folder, or the file
// named by CLIPFOLIO_REGISTRY. Every key operation opens the file, does its
// one read or write and closes it again.
class RegistryKey {
public:
    enum class Access { Read, Write };

    // Opens the key. With Access::Write the hive must be writable, and
    // create adds the key (and its parents' files) when missing. Empty
    // when the key cannot be opened.
    static std::optional<RegistryKey> Open(const QString& keyPath, Access access, bool create);

    const QString& Path() const { return path_; }

    bool ValueExists(const QString& name) const;
    std::optional<QString> ReadString(const QString& name) const;
    std::optional<quint32> ReadInteger(const QString& name) const;
    QStringList ValueNames() const;

    bool WriteString(const QString& name, const QString& value) const;
    bool WriteInteger(const QString& name, quint32 value) const;
    // Deletes the sub-key with every key below it.
    bool DeleteSubKey(const QString& name) const;

private:
    RegistryKey(QString hive, QString path, Access access)
        : hive_(std::move(hive)), path_(std::move(path)), access_(access) {}
    QString hive_;
    QString path_;
    Access access_;
};

// The file that holds the hive.
QString RegistryHivePath();

// The application's key below the machine hive.
inline const QString kAppRegistryKey = QStringLiteral("Software\\Kestrix Clipfolio");
