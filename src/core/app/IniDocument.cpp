/*
 * Edits INI text while keeping every untouched line byte for byte. Parse splits the bytes into
 * lines, recording each line's ending and whether it is a header, a key line or other text, and
 * Serialize joins them back. Lookups ignore the case of section and key names, and only the first
 * header of a name, and the first key of a name within it, are ever found. Edits replace, insert
 * or erase whole lines in that list.
 */
#include "core/app/IniDocument.h"

namespace {
bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A line break inside a value would split it into two lines on disk.
QString OneLine(QString text)
{
    text.replace('\r', ' ');
    text.replace('\n', ' ');
    return text;
}
} // namespace

IniDocument IniDocument::Parse(const QByteArray& bytes)
{
    IniDocument doc;
    const QList<QByteArray> rawLines = bytes.split('\n');
    for (int i = 0; i < rawLines.size(); ++i) {
        Line line;
        line.bytes = rawLines[i];
        const bool last = i == rawLines.size() - 1;
        // A trailing line break leaves an empty last piece, which is not a line.
        if (last && line.bytes.isEmpty())
            break; // the final line break
        line.end = last ? "" : "\n";
        if (line.bytes.endsWith('\r')) {
            line.bytes.chop(1);
            line.end.prepend('\r');
        }
        const QString raw = QString::fromUtf8(line.bytes);
        const QString trimmed = raw.trimmed();
        if (trimmed.startsWith('[')) {
            const int close = trimmed.indexOf(']');
            line.isHeader = true;
            // A header without a closing bracket takes the rest of the line as its name.
            line.section = (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
        } else {
            const int eq = raw.indexOf('=');
            // Because eq must be above 0, a line whose first character is '=' is not a key; lines
            // starting with ';' are comments even when they hold '='.
            if (eq > 0 && !trimmed.startsWith(';')) {
                line.isKey = true;
                line.key = raw.left(eq).trimmed();
                line.value = raw.mid(eq + 1).trimmed();
            }
        }
        doc.lines_.append(line);
    }
    return doc;
}

QByteArray IniDocument::Serialize() const
{
    QByteArray out;
    for (const Line& line : lines_) {
        out += line.bytes;
        // An empty end, which comes from an unterminated last line or a line made here, is written
        // as \r\n: "a=1\nb=2" comes back as "a=1\nb=2\r\n", so an appended line never joins the
        // one before it.
        out += line.end.isEmpty() ? QByteArray("\r\n") : line.end;
    }
    return out;
}

int IniDocument::HeaderIndex(const QString& section) const
{
    for (int i = 0; i < lines_.size(); ++i)
        if (lines_[i].isHeader && SameName(lines_[i].section, section))
            return i;
    return -1;
}

int IniDocument::SectionEnd(int header) const
{
    int i = header + 1;
    // A section runs to the next header, so blank lines and comments just before that header
    // belong to it.
    while (i < lines_.size() && !lines_[i].isHeader)
        ++i;
    return i;
}

int IniDocument::KeyIndex(const QString& section, const QString& key) const
{
    const int header = HeaderIndex(section);
    // Key lines before the first header are kept but never found, since every lookup starts at a
    // header.
    if (header < 0)
        return -1;
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (lines_[i].isKey && SameName(lines_[i].key, key))
            return i;
    return -1;
}

IniDocument::Line IniDocument::MakeKeyLine(const QString& key, const QString& value)
{
    Line line;
    line.isKey = true;
    line.key = OneLine(key).trimmed();
    line.value = OneLine(value).trimmed();
    line.bytes = (line.key + "=" + line.value).toUtf8();
    return line;
}

std::optional<QString> IniDocument::Value(const QString& section, const QString& key) const
{
    const int i = KeyIndex(section, key);
    if (i < 0)
        return std::nullopt;
    return lines_[i].value;
}

void IniDocument::EnsureSection(const QString& section)
{
    if (HeaderIndex(section) >= 0)
        return;
    Line header;
    header.isHeader = true;
    header.section = OneLine(section).trimmed();
    header.bytes = ("[" + header.section + "]").toUtf8();
    lines_.append(header);
}

void IniDocument::SetValue(const QString& section, const QString& key, const QString& value)
{
    const int existing = KeyIndex(section, key);
    if (existing >= 0) {
        const QByteArray end = lines_[existing].end;
        // This keeps the key's existing spelling and its line end, but the rest of the line's
        // spacing is rebuilt as key=value.
        lines_[existing] = MakeKeyLine(lines_[existing].key, value);
        lines_[existing].end = end;
        return;
    }
    EnsureSection(section);
    const int header = HeaderIndex(section);
    // After the section's last key, so blank lines and comments between
    // sections stay where they are.
    int insertAt = header + 1;
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (lines_[i].isKey)
            insertAt = i + 1;
    lines_.insert(insertAt, MakeKeyLine(key, value));
}

bool IniDocument::RemoveKey(const QString& section, const QString& key)
{
    const int i = KeyIndex(section, key);
    if (i < 0)
        return false;
    lines_.removeAt(i);
    return true;
}

bool IniDocument::RemoveSection(const QString& section)
{
    const int header = HeaderIndex(section);
    if (header < 0)
        return false;
    // Erases the header and everything up to the next header, including its trailing comments and
    // blank lines.
    lines_.erase(lines_.begin() + header, lines_.begin() + SectionEnd(header));
    return true;
}

bool IniDocument::HasSection(const QString& section) const
{
    return HeaderIndex(section) >= 0;
}

QStringList IniDocument::Sections() const
{
    QStringList names;
    for (int i = 0; i < lines_.size(); ++i)
        if (lines_[i].isHeader && HeaderIndex(lines_[i].section) == i)
            names.append(lines_[i].section);
    return names;
}

QStringList IniDocument::Keys(const QString& section) const
{
    QStringList keys;
    const int header = HeaderIndex(section);
    if (header < 0)
        return keys;
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (lines_[i].isKey && KeyIndex(section, lines_[i].key) == i)
            keys.append(lines_[i].key);
    return keys;
}
