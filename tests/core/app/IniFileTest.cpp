#include "core/app/AtomicFile.h"
#include "core/app/IniFile.h"
#include "support/TempEnvironment.h"

#include <QFile>

namespace {
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

class IniFileTest : public TempEnvironmentTest {
protected:
    QString path = env.Root() + "test.ini";
    IniFile ini{path};
};
} // namespace

TEST_F(IniFileTest, MissingFileReadsDefaults)
{
    EXPECT_EQ(ini.ReadString("A", "k", "def"), "def");
    EXPECT_EQ(ini.ReadInteger("A", "k", 7), 7);
    EXPECT_TRUE(ini.ReadSection("A").isEmpty());
}

TEST_F(IniFileTest, NamesIgnoreLetterCaseAndKeepFileOrder)
{
    WriteAll(path, "; comment\r\n[Options]\r\nZeta=1\r\nMy Key = spaced value \r\n\r\n[Other]\r\nx=y\r\n");
    EXPECT_EQ(ini.ReadString("options", "MY KEY", ""), "spaced value");
    EXPECT_EQ(ini.ReadSection("OPTIONS"), QStringList({"Zeta", "My Key"}));

    ini.WriteString("OPTIONS", "new key", "v");   // appended after the section's last key
    ini.WriteString("options", "zeta", "2");      // replaced in place, key spelling kept
    ini.WriteString("Third", "a", "b");           // new section at the end
    EXPECT_EQ(ReadAll(path),
              "; comment\r\n[Options]\r\nZeta=2\r\nMy Key = spaced value \r\nnew key=v\r\n\r\n"
              "[Other]\r\nx=y\r\n[Third]\r\na=b\r\n");
    EXPECT_EQ(ini.ReadSections(), QStringList({"Options", "Other", "Third"}));
}

TEST_F(IniFileTest, IntegersReadLikeTheProfileFunctions)
{
    const struct { const char* text; int expected; } cases[] = {
        {"42", 42}, {"-3", -3}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"+5", 5}};
    for (const auto& c : cases) {
        ini.WriteString("S", "n", c.text);
        EXPECT_EQ(ini.ReadInteger("S", "n", 99), c.expected) << c.text;
    }
}

TEST_F(IniFileTest, DeleteKeyAndSection)
{
    ini.WriteString("S", "a", "1");
    ini.WriteString("S", "b", "2");
    ini.WriteString("T", "c", "3");
    ini.DeleteKey("s", "A");
    EXPECT_EQ(ini.ReadSection("S"), QStringList({"b"}));
    ini.EraseSection("s");
    EXPECT_FALSE(ini.SectionExists("S"));
    EXPECT_EQ(ini.ReadString("T", "c", ""), "3");
}

TEST_F(IniFileTest, BadFilesReadAsFarAsTheyMakeSense)
{
    QByteArray garbage("\x00\xff\xfe[\x01\x02=\x03\n", 9);
    garbage += "[Broken\r\nkey=inside broken\r\n";
    garbage += "[Dup]\r\nk=first\r\n[dup]\r\nk=second\r\nonly=second\r\n";
    garbage += QByteArray(1 << 20, 'x') + "\r\n[Tail]\r\nz=1";
    WriteAll(path, garbage);

    EXPECT_EQ(ini.ReadString("Broken", "key", ""), "inside broken");
    EXPECT_EQ(ini.ReadString("DUP", "k", ""), "first");
    EXPECT_EQ(ini.ReadString("Tail", "z", ""), "1");

    ASSERT_TRUE(ini.WriteString("New", "a", "b"));
    EXPECT_EQ(ini.ReadString("Tail", "z", ""), "1");
    EXPECT_EQ(ini.ReadString("Dup", "k", ""), "first");
    EXPECT_EQ(ini.ReadString("New", "a", ""), "b");
}

TEST_F(IniFileTest, LineBreaksInValuesCannotSplitTheFile)
{
    ini.WriteString("S", "a", "one\r\n[Evil]\r\nx=1");
    EXPECT_FALSE(ini.SectionExists("Evil"));
    EXPECT_EQ(ini.ReadString("S", "a", ""), "one  [Evil]  x=1");
}

TEST_F(IniFileTest, InterruptedWriteLeavesTheOldFileWhole)
{
    ini.WriteString("S", "a", "1");
    const QByteArray before = ReadAll(path);
    SetAtomicWriteInterceptorForTesting([](const QString&) { return false; });
    EXPECT_FALSE(ini.WriteString("S", "b", "2"));
    SetAtomicWriteInterceptorForTesting({});
    EXPECT_EQ(ReadAll(path), before);
}
