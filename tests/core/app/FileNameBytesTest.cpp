/*
 * Tests the file-name conversions. `PathFromBytes` turns raw name bytes into text and `PathBytes`
 * turns that text back, with every byte sequence round-tripping. `EscapedPath` renders such text
 * on one line.
 */
#include "core/app/FileNameBytes.h"

#include <QSet>

#include <gtest/gtest.h>

// Any bytes come back unchanged, and names that differ only in bytes that are
// not UTF-8 stay different names.
TEST(FileNameBytes, EveryNameSurvivesTheTripThroughText)
{
    // Valid UTF-8, stray high bytes, cut and overlong sequences and mixed cases. The last name has
    // an explicit length so nothing depends on a terminator.
    const QList<QByteArray> names = {
        "plain.txt", "caf\xc3\xa9.avi", "bad\xff.txt", "bad\xef\xbf\xbd.txt", "\xc3", "cut\xe2\x82",
        "overlong\xc0\xaf", "surrogate\xed\xa0\x80", "beyond\xf4\x90\x80\x80", "emoji\xf0\x9f\x8e\xac\xff",
        "latin1 \xe9t\xe9", QByteArray("\x80\x81\xfe", 3)};
    QSet<QString> seen;
    for (const QByteArray& name : names) {
        const QString text = PathFromBytes(name);
        EXPECT_EQ(PathBytes(text), name) << name.toHex().toStdString();
        seen.insert(text);
    }
    // A set as large as the list proves that no two names became the same text.
    EXPECT_EQ(seen.size(), names.size());
    // Valid UTF-8 converts like ordinary UTF-8 text in both directions.
    EXPECT_EQ(PathFromBytes("caf\xc3\xa9"), QString::fromUtf8("caf\xc3\xa9"));
    EXPECT_EQ(PathBytes(QString::fromUtf8("\xf0\x9f\x8e\xac")), QByteArray("\xf0\x9f\x8e\xac"));
}

TEST(FileNameBytes, EscapedNamesTakeOneLineAndStayApart)
{
    const struct {
        QByteArray Name;
        QString Shown;
    } cases[] = {
        {"plain name.avi", "plain name.avi"},
        {"caf\xc3\xa9", QString::fromUtf8("caf\xc3\xa9")},
        {"bad\xff.txt", "bad\\xff.txt"},
        {"bad\xef\xbf\xbd.txt", QString::fromUtf8("bad\xef\xbf\xbd.txt")},
        {"two\nlines", "two\\nlines"},
        {"tab\there\r", "tab\\there\\r"},
        {"back\\slash\\n", "back\\\\slash\\\\n"},
        {"bell\x07", "bell\\x07"},
    };
    // Line breaks, tabs, carriage returns, control bytes and non-UTF-8 bytes become `\n`, `\t`,
    // `\r` or `\xNN`, and a literal backslash is doubled so escapes stay unambiguous.
    for (const auto& c : cases)
        EXPECT_EQ(EscapedPath(PathFromBytes(c.Name)), c.Shown) << c.Name.toHex().toStdString();
}
