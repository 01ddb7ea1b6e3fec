/*
 * Implements IniFile on top of IniStorage. Each read parses the whole file afresh through
 * LoadIniDocument, and each write runs ModifyIniFile's locked read-modify-write. An IniFile
 * therefore holds nothing but its path, and no two calls share a parsed copy.
 */
#include "core/app/IniFile.h"

#include "core/app/DataFolder.h"
#include "core/app/IniStorage.h"

#include <QRegularExpression>

namespace {
IniDocument Load(const QString& path)
{
    return LoadIniDocument(path);
}

// Adapts an edit that returns nothing by always reporting a change, so DeleteKey and EraseSection
// rewrite the file even when the key or section was absent; the result only says whether the write
// went through.
template <typename Edit>
bool Modify(const QString& path, Edit edit)
{
    return ModifyIniFile(path, [&](IniDocument& doc) {
        edit(doc);
        return true;
    });
}
} // namespace

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    return Load(path_).Value(section, key).value_or(defaultValue);
}

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    const auto value = Load(path_).Value(section, key);
    if (!value)
        return defaultValue;
    // Only the leading signed digits count: "42px" gives 42, "-7" gives -7, and "px42" gives 0. A
    // run too long for int, such as "99999999999", fails toInt and also gives 0.
    static const QRegularExpression leadingNumber(QStringLiteral("^[+-]?\\d+"));
    const auto match = leadingNumber.match(*value);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const int number = match.captured(0).toInt(&ok);
    return ok ? number : 0;
}

QStringList IniFile::ReadSection(const QString& section) const
{
    return Load(path_).Keys(section);
}

QStringList IniFile::ReadSections() const
{
    return Load(path_).Sections();
}

bool IniFile::SectionExists(const QString& section) const
{
    return Load(path_).HasSection(section);
}

bool IniFile::WriteString(const QString& section, const QString& key, const QString& value) const
{
    return Modify(path_, [&](IniDocument& doc) { doc.SetValue(section, key, value); });
}

bool IniFile::WriteInteger(const QString& section, const QString& key, int value) const
{
    return WriteString(section, key, QString::number(value));
}

bool IniFile::DeleteKey(const QString& section, const QString& key) const
{
    return Modify(path_, [&](IniDocument& doc) { doc.RemoveKey(section, key); });
}

bool IniFile::EraseSection(const QString& section) const
{
    return Modify(path_, [&](IniDocument& doc) { doc.RemoveSection(section); });
}

IniFile AppIniFile()
{
    return IniFile(ProgramFolder() + "KestrixClipfolio.ini");
}
