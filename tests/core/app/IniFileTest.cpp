/*
 * Tests `IniFile` on hand-written files. It checks case-insensitive lookup, order of keys and
 * sections, integer parsing, deletion, tolerance of damaged bytes, and that untouched lines are
 * kept byte for byte. Other cases make writes fail through the `AtomicFile` interceptor, put a
 * folder, pipe or unreadable file at the path, or let several stores on one path write from
 * separate threads.
 */
#include "core/app/AtomicFile.h"
#include "core/app/IniFile.h"
#include "support/TempEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {
// Open failures are ignored: a missing file reads as empty and an unopenable one gets nothing
// written.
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
    // Declared before `ini`, so it is set when `ini` is constructed with it.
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
    // CRLF line ends, a comment line, spaces around `=` and a trailing space on the value.
    WriteAll(path, "; comment\r\n[Options]\r\nZeta=1\r\nMy Key = spaced value \r\n\r\n[Other]\r\nx=y\r\n");
    // Key and value are trimmed on read, and section and key names match regardless of letter
    // case.
    EXPECT_EQ(ini.ReadString("options", "MY KEY", ""), "spaced value");
    EXPECT_EQ(ini.ReadSection("OPTIONS"), QStringList({"Zeta", "My Key"}));

    ini.WriteString("OPTIONS", "new key", "v");   // appended after the section's last key
    ini.WriteString("options", "zeta", "2");      // replaced in place, key spelling kept
    ini.WriteString("Third", "a", "b");           // new section at the end
    // The appended key goes before the blank line that ends the section, and the comment and blank
    // lines are kept.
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
    // A lower-case section and an upper-case key still delete the key written as `a`.
    ini.DeleteKey("s", "A");
    EXPECT_EQ(ini.ReadSection("S"), QStringList({"b"}));
    ini.EraseSection("s");
    EXPECT_FALSE(ini.SectionExists("S"));
    EXPECT_EQ(ini.ReadString("T", "c", ""), "3");
}

TEST_F(IniFileTest, BadFilesReadAsFarAsTheyMakeSense)
{
    // The explicit length keeps the leading NUL byte. `[Broken` without its closing bracket must
    // still open a section, and `[Dup]`/`[dup]` is the same section twice, where the first `k`
    // wins. A 1 MiB line without `=` comes before `[Tail]`.
    QByteArray garbage("\x00\xff\xfe[\x01\x02=\x03\n", 9);
    garbage += "[Broken\r\nkey=inside broken\r\n";
    garbage += "[Dup]\r\nk=first\r\n[dup]\r\nk=second\r\nonly=second\r\n";
    garbage += QByteArray(1 << 20, 'x') + "\r\n[Tail]\r\nz=1";
    WriteAll(path, garbage);

    EXPECT_EQ(ini.ReadString("Broken", "key", ""), "inside broken");
    EXPECT_EQ(ini.ReadString("DUP", "k", ""), "first");
    EXPECT_EQ(ini.ReadString("Tail", "z", ""), "1");

    // A write to such a file must succeed and leave its readable parts readable.
    ASSERT_TRUE(ini.WriteString("New", "a", "b"));
    EXPECT_EQ(ini.ReadString("Tail", "z", ""), "1");
    EXPECT_EQ(ini.ReadString("Dup", "k", ""), "first");
    EXPECT_EQ(ini.ReadString("New", "a", ""), "b");
}

TEST_F(IniFileTest, LineBreaksInValuesCannotSplitTheFile)
{
    ini.WriteString("S", "a", "one\r\n[Evil]\r\nx=1");
    EXPECT_FALSE(ini.SectionExists("Evil"));
    // Each CR and LF becomes a space, so `"\r\n"` turns into two spaces and no `[Evil]` section
    // appears.
    EXPECT_EQ(ini.ReadString("S", "a", ""), "one  [Evil]  x=1");
}

TEST_F(IniFileTest, InterruptedWriteLeavesTheOldFileWhole)
{
    ini.WriteString("S", "a", "1");
    const QByteArray before = ReadAll(path);
    // The interceptor makes the replacement step fail. It is reset before the check because it is
    // process-wide.
    SetAtomicWriteInterceptorForTesting([](const QString&) { return false; });
    EXPECT_FALSE(ini.WriteString("S", "b", "2"));
    SetAtomicWriteInterceptorForTesting({});
    EXPECT_EQ(ReadAll(path), before);
}

TEST_F(IniFileTest, WriteKeepsOtherLinesByteForByte)
{
    // Contains a Latin-1 byte, mixed LF and CRLF line ends, and a last line without a newline.
    // Only the changed value and the appended line may differ afterwards; the appended line uses
    // CRLF, and a CRLF is added after `x=1`.
    const QByteArray before("; caf\xe9 in Latin-1\n[A]\r\nname=caf\xe9\r\nlast=1\n[B]\nx=1");
    WriteAll(path, before);
    ASSERT_TRUE(ini.WriteString("A", "last", "2"));
    ASSERT_TRUE(ini.WriteString("B", "y", "\xc3\xa9t\xc3\xa9"));
    EXPECT_EQ(ReadAll(path),
              QByteArray("; caf\xe9 in Latin-1\n[A]\r\nname=caf\xe9\r\nlast=2\n[B]\nx=1\r\ny=\xc3\xa9t\xc3\xa9\r\n"));
}

TEST_F(IniFileTest, SomethingUnreadableAtThePathReadsAsEmptyAndIsNeverReplaced)
{
    const struct {
        const char* what;
        std::function<bool(const QString&)> make;
    } cases[] = {
        {"folder", [](const QString& p) { return QDir().mkpath(p + "/inside"); }},
        {"pipe", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }},
        {"file without read access",
         [](const QString& p) {
             WriteAll(p, "[Keep]\r\nk=v\r\n");
             // True only if the permissions were set and reading is really refused.
             return QFile::setPermissions(p, QFileDevice::WriteOwner) && !QFile(p).open(QIODevice::ReadOnly);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = env.Root() + c.what + ".ini";
        if (!c.make(target))
            continue; // e.g. read access cannot be taken from the superuser
        // `IniFile` reads with no write access; no set-up is needed here.
        const IniFile store(target);
        // A pipe would block a plain open until a writer comes: give it one
        // after a while, so a regression fails instead of hanging.
        auto read = std::async(std::launch::async, [&] { return store.ReadString("Keep", "k", "default"); });
        if (read.wait_for(5s) != std::future_status::ready)
            ::close(::open(QFile::encodeName(target).constData(), O_WRONLY | O_NONBLOCK));
        EXPECT_EQ(read.get(), "default");
        auto write = std::async(std::launch::async, [&] { return store.WriteString("New", "a", "b"); });
        if (write.wait_for(5s) != std::future_status::ready)
            ::close(::open(QFile::encodeName(target).constData(), O_WRONLY | O_NONBLOCK));
        // No write may succeed, and the check below requires the path to stay what it was.
        EXPECT_FALSE(write.get());
        const QFileInfo after(target);
        // Passes if the path is not a regular file or still has only owner write permission; a
        // replaced file would be regular with new permissions.
        EXPECT_FALSE(after.isFile() && after.permissions() != QFileDevice::WriteOwner) << "replaced";
    }
}

TEST_F(IniFileTest, WritersTakingTurnsLoseNoWrite)
{
    // 4 writers × 20 keys each, each writer in its own section.
    constexpr int kWriters = 4, kKeysEach = 20;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([this, w] {
            // Each writer its own store, as another process would have.
            const IniFile own(path);
            for (int k = 0; k < kKeysEach; ++k)
                own.WriteInteger(QString("W%1").arg(w), QString("k%1").arg(k), k);
        });
    for (std::thread& writer : writers)
        writer.join();
    // Every writer's 20 keys must be present; a write lost between one store's read and write
    // would show as fewer keys.
    for (int w = 0; w < kWriters; ++w)
        EXPECT_EQ(ini.ReadSection(QString("W%1").arg(w)).size(), kKeysEach) << w;
}
