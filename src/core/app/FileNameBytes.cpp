/*
 * Converts file-name bytes to QString and back without loss. Valid UTF-8 sequences decode
 * normally, and each other byte becomes a lone low surrogate in U+DC80..U+DCFF, which PathBytes
 * turns back into that byte. EscapedPath uses the same test to print such bytes as \xHH.
 */
#include "core/app/FileNameBytes.h"

namespace {
constexpr char16_t kEscapeBase = 0xDC00; // U+DC80..U+DCFF hold the bytes 0x80..0xFF

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence at the start of [p, end), 0 when
// there is none (stray continuation, overlong form, surrogate, beyond U+10FFFF
// or cut short).
int SequenceLength(const unsigned char* p, const unsigned char* end)
{
    // Rejected leads are C0 and C1 (always overlong), F5 and up, and any continuation byte.
    const unsigned char lead = p[0];
    const auto available = end - p;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return available >= 2 && IsContinuation(p[1]) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (available < 3 || !IsContinuation(p[1]) || !IsContinuation(p[2]))
            return 0;
        // E0 needs a second byte from A0 up (else it is overlong), and ED needs one below A0 (else
        // it is a surrogate).
        if ((lead == 0xE0 && p[1] < 0xA0) || (lead == 0xED && p[1] >= 0xA0))
            return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (available < 4 || !IsContinuation(p[1]) || !IsContinuation(p[2]) || !IsContinuation(p[3]))
            return 0;
        // F0 needs a second byte of 90 or more (else it is overlong), and F4 needs one below 90
        // (else it is past U+10FFFF).
        if ((lead == 0xF0 && p[1] < 0x90) || (lead == 0xF4 && p[1] >= 0x90))
            return 0;
        return 4;
    }
    return 0;
}

bool IsKeptByte(QChar c)
{
    return c.unicode() >= kEscapeBase + 0x80 && c.unicode() <= kEscapeBase + 0xFF;
}

QString HexByte(unsigned byte)
{
    return QString("\\x%1").arg(byte, 2, 16, QChar('0'));
}
} // namespace

QString PathFromBytes(const QByteArray& bytes)
{
    QString path;
    path.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* end = p + bytes.size();
    while (p < end) {
        const int length = SequenceLength(p, end);
        if (length == 0) {
            // Only bytes 0x80 and up get here, since smaller ones are one-byte sequences; for
            // example, 0xFF becomes U+DCFF.
            path += QChar(char16_t(kEscapeBase + *p));
            ++p;
            continue;
        }
        path += QString::fromUtf8(reinterpret_cast<const char*>(p), length);
        p += length;
    }
    return path;
}

QByteArray PathBytes(const QString& path)
{
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype start = 0; // of the run of ordinary characters not yet encoded
    for (qsizetype i = 0; i < path.size(); ++i) {
        // A kept-byte code unit after a high surrogate is half of a real pair: F0 90 82 80 decodes
        // to U+10080, stored as D800 DC80, and must go through toUtf8 whole.
        if (!IsKeptByte(path[i]) || (i > 0 && path[i - 1].isHighSurrogate()))
            continue;
        bytes += QStringView(path).mid(start, i - start).toUtf8();
        bytes += char(path[i].unicode() - kEscapeBase);
        start = i + 1;
    }
    bytes += QStringView(path).mid(start).toUtf8();
    return bytes;
}

QString EscapedPath(const QString& path)
{
    QString shown;
    shown.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QChar c = path[i];
        // A kept byte shows as lower-case hex such as \xff; the doubled backslash below keeps a
        // name holding the text \xff apart from one holding the byte.
        if (IsKeptByte(c) && !(i > 0 && path[i - 1].isHighSurrogate()))
            shown += HexByte(c.unicode() - kEscapeBase);
        else if (c == '\\')
            shown += "\\\\";
        else if (c == '\n')
            shown += "\\n";
        else if (c == '\t')
            shown += "\\t";
        else if (c == '\r')
            shown += "\\r";
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            shown += HexByte(c.unicode());
        else
            shown += c;
    }
    return shown;
}
