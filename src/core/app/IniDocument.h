#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The text of an INI file with the semantics of the platform's profile
// functions: section and key names compare without regard to letter case,
// the first of duplicate sections or keys wins, unknown lines (comments,
// garbage) are kept, and a write touches only the line it changes: every
// other line is written back byte for byte, even where it is not UTF-8.
class IniDocument {
public:
    static IniDocument Parse(const QByteArray& bytes);
    QByteArray Serialize() const;

    std::optional<QString> Value(const QString& section, const QString& key) const;
    void SetValue(const QString& section, const QString& key, const QString& value);
    bool RemoveKey(const QString& section, const QString& key);
    bool RemoveSection(const QString& section);
    // Adds an empty section when missing.
    void EnsureSection(const QString& section);

    bool HasSection(const QString& section) const;
    QStringList Sections() const;
    QStringList Keys(const QString& section) const;

private:
    struct Line {
        QByteArray bytes; // the line as it stands in the file
        QByteArray end;   // its line break; empty on a last line without one
        QString section;  // set on a header line
        QString key;      // set on a key line
        QString value;
        bool isHeader = false;
        bool isKey = false;
    };
    // Index of the first header of the section, or -1.
    int HeaderIndex(const QString& section) const;
    // Index one past the last line belonging to the section at header.
    int SectionEnd(int header) const;
    int KeyIndex(const QString& section, const QString& key) const;
    static Line MakeKeyLine(const QString& key, const QString& value);

    QList<Line> lines_;
};
