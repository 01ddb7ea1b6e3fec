#pragma once
#include <QString>
#include <QStringList>

// An INI file used the way the platform's profile functions use one: every
// call opens the file, does its one read or write and closes it again. A
// missing or unreadable file reads as empty; writes replace the file
// atomically under a lock file, keep every other line byte for byte, and
// are refused when the file exists but cannot be read (see IniStorage.h).
class IniFile {
public:
    explicit IniFile(QString path) : path_(std::move(path)) {}

    const QString& Path() const { return path_; }

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Leading decimal digits (with an optional sign) of the value; 0 when it
    // has none; the default when the key is missing.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    QStringList ReadSection(const QString& section) const; // key names, in file order
    QStringList ReadSections() const;
    bool SectionExists(const QString& section) const;

    bool WriteString(const QString& section, const QString& key, const QString& value) const;
    bool WriteInteger(const QString& section, const QString& key, int value) const;
    bool DeleteKey(const QString& section, const QString& key) const;
    bool EraseSection(const QString& section) const;

private:
    QString path_;
};

// The application's INI file, "KestrixClipfolio.ini" in the program folder.
IniFile AppIniFile();
