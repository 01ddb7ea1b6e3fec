// Runs clipfolio-cli dupes and shred, and holds the duplicate groups found by
// content against those of fdupes over the same generated tree.
#include "core/duplicates/FileGroups.h"
#include "support/CliProcess.h"
#include "support/TempEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <unordered_map>

namespace {
// Groups as printed by both tools: paths one a line, blank lines between.
QList<QSet<QString>> ParseGroups(const QString& text)
{
    // A blank line closes the current group, and blank lines in a row add nothing. A last group
    // with no blank line after it is still kept. For example, "a\nb\n\nc\n" gives {a,b} and {c}.
    QList<QSet<QString>> groups;
    QSet<QString> group;
    for (const QString& line : text.split('\n')) {
        if (!line.isEmpty()) {
            group.insert(line);
        } else if (!group.isEmpty()) {
            groups << group;
            group.clear();
        }
    }
    if (!group.isEmpty())
        groups << group;
    return groups;
}

class CliTest : public TempEnvironmentTest {
protected:
    QString Write(const QString& relative, const QByteArray& bytes)
    {
        // Parent folders under tree/ are created as needed. A failed write counts as a non-fatal
        // expectation failure, and the path is still returned.
        const QString path = env.Root() + "tree/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return path;
    }
    // No trailing slash, so the tools print paths as Tree() followed by "/" and the relative name.
    QString Tree() const { return env.Root() + "tree"; }
    // A file whose name is bytes under the tree, not necessarily UTF-8.
    QByteArray WriteNamed(const QByteArray& relative, const QByteArray& bytes)
    {
        // POSIX open is used on the raw byte path, so names such as "x\xff.avi" reach the file
        // system unchanged.
        const QByteArray path = QFile::encodeName(Tree()) + "/" + relative;
        QDir().mkpath(QFileInfo(QFile::decodeName(path)).path());
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        EXPECT_GE(fd, 0) << path.constData();
        EXPECT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(fd);
        return path;
    }
    static QByteArray ReadNamed(const QByteArray& path)
    {
        // Reads at most 4096 bytes. "<gone>" means the file could not be opened, and the shred
        // tests take that as deleted.
        QByteArray bytes(4096, '\0');
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return "<gone>";
        const ssize_t got = ::read(fd, bytes.data(), size_t(bytes.size()));
        ::close(fd);
        return bytes.left(got);
    }
    // Runs clipfolio-cli through the shell, where printf spells any bytes:
    // the script sees the program as $0 and the tree as $1.
    ProgramRun RunInShell(const QString& script) const
    {
        // The script comes after -c; CliPath() becomes $0 and Tree() becomes $1.
        return RunProgram("/bin/sh", {"-c", script, CliPath(), Tree()});
    }
};

// Two same-size contents with equal CRC-32 and a long common start.
std::pair<QByteArray, QByteArray> Crc32Collision()
{
    const QByteArray prefix(10000, 'c');
    // The CRC of the 10000-byte prefix is computed once and then continued over random 8-byte
    // tails until two different tails end at the same 32-bit value. By the birthday bound that
    // takes tens of thousands of tails. The fixed seed makes the pair the same on every run.
    const uLong start = crc32(0, reinterpret_cast<const Bytef*>(prefix.constData()), uInt(prefix.size()));
    std::unordered_map<uint32_t, uint64_t> seen;
    QRandomGenerator random(11);
    for (;;) {
        const uint64_t tail = random.generate64();
        const auto [it, inserted] = seen.emplace(uint32_t(crc32(start, reinterpret_cast<const Bytef*>(&tail), 8)), tail);
        // If a tail comes up twice, the contents would be equal, not a collision, so the search
        // goes on.
        if (!inserted && it->second != tail)
            return {prefix + QByteArray(reinterpret_cast<const char*>(&it->second), 8),
                    prefix + QByteArray(reinterpret_cast<const char*>(&tail), 8)};
    }
}
} // namespace

// The tree: copies in groups of 2 to 4, many same-size files with other
// bytes (some differing only in their last byte), a pair with equal CRC-32
// and other bytes, empty files, files without a dot, and *.dll copies.
TEST_F(CliTest, DupesByContentFindsWhatFdupesFindsBarTheIntendedDifferences)
{
    const QString fdupes = QStandardPaths::findExecutable("fdupes");
    // The comparison needs fdupes itself, so without it the test is skipped rather than failed.
    if (fdupes.isEmpty())
        GTEST_SKIP() << "fdupes is not installed (scripts/setup-deps installs it); the comparison is skipped";

    QRandomGenerator random(2024);
    const auto bytes = [&random](int size) {
        // Fills size/4 random 32-bit words, so sizes here are kept at multiples of 4 to fill every
        // byte.
        QByteArray data(size, '\0');
        random.fillRange(reinterpret_cast<quint32*>(data.data()), size / 4);
        return data;
    };
    // Spreads the files over 60 folders, d0..d11 each with s0..s4.
    const auto folder = [&random] { return QString("d%1/s%2/").arg(random.bounded(12)).arg(random.bounded(5)); };
    int serial = 0;
    // The serial makes every name unique, so no two files share a name. The empty extension gives
    // names without a dot.
    const auto name = [&serial](const char* extension) { return QString("f%1%2").arg(++serial).arg(extension); };
    const char* const extensions[] = {".txt", ".avi", ".jpg", "", ".tar.gz", ".mp3"};

    for (int group = 0; group < 300; ++group) {
        // 300 groups of 2 to 4 copies, with sizes from 4 to 11996 bytes.
        const QByteArray data = bytes(4 + 4 * random.bounded(3000));
        const int copies = 2 + random.bounded(3);
        for (int copy = 0; copy < copies; ++copy)
            Write(folder() + name(extensions[random.bounded(6)]), data);
    }
    // 1800 files of three shared sizes with independent random bytes. Size alone groups them, but
    // their contents do not.
    for (int size : {4096, 8192, 12000})
        for (int i = 0; i < 600; ++i)
            Write(folder() + name(".bin"), bytes(size));
    const QByteArray base = bytes(20000);
    // 50 copies of one base that differ only in the last byte (0 to 49), so no two of them are
    // equal.
    for (int i = 0; i < 50; ++i) {
        QByteArray near = base;
        near[near.size() - 1] = char(i);
        Write(folder() + name(".dat"), near);
    }
    const auto [first, second] = Crc32Collision();
    Write("collision/a.bin", first);
    Write("collision/b.bin", second);
    for (int i = 0; i < 4; ++i)
        Write(folder() + name(".empty"), {});
    const QByteArray notes = bytes(333 * 4);
    for (int i = 0; i < 3; ++i)
        Write(folder() + name(""), notes);
    const QByteArray library = bytes(5000);
    for (int i = 0; i < 2; ++i)
        Write(folder() + name(".dll"), library);

    // fdupes -r -q prints the same layout (groups separated by blank lines), so ParseGroups reads
    // both outputs.
    const ProgramRun ours = RunProgram(CliPath(), {"dupes", "--by-content", "--type", "all", Tree()});
    ASSERT_EQ(ours.exitCode, 0) << ours.err.toStdString();
    const ProgramRun theirs = RunProgram(fdupes, {"-r", "-q", Tree()});
    ASSERT_EQ(theirs.exitCode, 0) << theirs.err.toStdString();
    const QList<QSet<QString>> ourGroups = ParseGroups(ours.out);
    const QList<QSet<QString>> theirGroups = ParseGroups(theirs.out);
    // At least the 300 copy groups must appear in fdupes' result.
    ASSERT_GE(theirGroups.size(), 300);

    const auto hasDot = [](const QString& path) { return QFileInfo(path).fileName().contains('.'); };
    QSet<QString> matched;
    for (const QSet<QString>& group : theirGroups) {
        // Intended: *.dll files are protected system files and take no part.
        QSet<QString> expected;
        for (const QString& path : group)
            if (!InFileGroup(fgSystem, path))
                expected.insert(path);
        QSet<QString> dotted;
        for (const QString& path : expected)
            if (hasDot(path))
                dotted.insert(path);
        // Our group is the one sharing any expected path; a group of *.dll files only has nothing
        // expected and no match.
        const auto ourGroup = std::find_if(ourGroups.begin(), ourGroups.end(),
                                           [&](const QSet<QString>& g) { return g.intersects(expected); });
        if (ourGroup == ourGroups.end()) {
            // Intended: files without a dot never found a group; a file with
            // a dot founds it and the dot-less copies found after it join.
            EXPECT_LE(dotted.size(), 1) << QStringList(group.values()).join(" ").toStdString();
            continue;
        }
        matched.unite(*ourGroup);
        // Our group must hold every dotted file and nothing outside the expected set. Only
        // dot-less files may be missing, e.g. for f1.txt, f2 and f3.avi ours needs f1.txt and
        // f3.avi and may leave f2 out.
        EXPECT_TRUE(ourGroup->contains(dotted)) << QStringList(group.values()).join(" ").toStdString();
        EXPECT_TRUE(expected.contains(*ourGroup)) << QStringList(group.values()).join(" ").toStdString();
        for (const QString& missing : expected - *ourGroup)
            EXPECT_FALSE(hasDot(missing)) << missing.toStdString();
    }
    // No group of ours that fdupes does not have (the CRC-32 pair included).
    QSet<QString> all;
    for (const QSet<QString>& group : ourGroups)
        all.unite(group);
    // Every path we grouped lies in a matched group, so we report nothing fdupes lacks. The CRC-32
    // pair differs in content, so a.bin must be absent.
    EXPECT_EQ(all, matched);
    EXPECT_FALSE(all.contains(Tree() + "/collision/a.bin"));
}

TEST_F(CliTest, DupesByNameExportsAndRejectsBadInput)
{
    // Same name, different sizes and contents. By default dupes groups by name, so the pair is one
    // group.
    Write("a/clip.avi", "1");
    Write("b/clip.avi", "22");
    const QString page = env.Root() + "list.html";
    const ProgramRun run = RunProgram(CliPath(), {"dupes", "--export", page, Tree()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(ParseGroups(run.out), QList<QSet<QString>>({{Tree() + "/a/clip.avi", Tree() + "/b/clip.avi"}}));
    QFile html(page);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_TRUE(html.readAll().contains("Scan for same name"));

    // The sizes are 1 and 2 bytes, so grouping by size prints nothing.
    EXPECT_EQ(RunProgram(CliPath(), {"dupes", "--same-size", Tree()}).out, "");
    // A missing folder, an unknown --type and a --min-kb of 0 each exit with 2.
    EXPECT_EQ(RunProgram(CliPath(), {"dupes", Tree() + "/missing"}).exitCode, 2);
    EXPECT_EQ(RunProgram(CliPath(), {"dupes", "--type", "films", Tree()}).exitCode, 2);
    EXPECT_EQ(RunProgram(CliPath(), {"dupes", "--min-kb", "0", Tree()}).exitCode, 2);
}

TEST_F(CliTest, ShredGoesOnAfterAFailure)
{
    const QString first = Write("one.txt", "1");
    const QString locked = Write("two.txt", "2");
    const QString third = Write("three.txt", "3");
    // The file is made read-only so shredding it fails while the files around it succeed. The
    // error text is the path with "is error" right after it, and only two.txt stays.
    QFile::setPermissions(locked, QFile::ReadOwner);
    const ProgramRun run = RunProgram(CliPath(), {"shred", first, locked, third});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, locked + "is error\n");
    EXPECT_EQ(QDir(Tree()).entryList(QDir::Files), QStringList{"two.txt"});
}

TEST_F(CliTest, DupesKeepsTheBytesOfNamesThatAreNotUtf8)
{
    // The two x names differ in one byte outside UTF-8, so they must stay different. Such bytes
    // print escaped, as \xff.
    WriteNamed("a/x\xff.avi", "1");
    WriteNamed("b/x\xfe.avi", "22"); // another name: no duplicate of the one above
    WriteNamed("a/y\xff.avi", "3");
    WriteNamed("b/y\xff.avi", "44");
    const ProgramRun byName = RunProgram(CliPath(), {"dupes", Tree()});
    ASSERT_EQ(byName.exitCode, 0) << byName.err.toStdString();
    EXPECT_EQ(ParseGroups(byName.out),
              QList<QSet<QString>>({{Tree() + "/a/y\\xff.avi", Tree() + "/b/y\\xff.avi"}}));

    // Equal bytes under two names that a lossy decoding would make one.
    WriteNamed("c/z\xff.bin", "same content");
    WriteNamed("c/z\xef\xbf\xbd.bin", "same content");
    const ProgramRun byContent = RunProgram(CliPath(), {"dupes", "--by-content", "--type", "all", Tree() + "/c"});
    ASSERT_EQ(byContent.exitCode, 0) << byContent.err.toStdString();
    EXPECT_EQ(ParseGroups(byContent.out),
              QList<QSet<QString>>({{Tree() + "/c/z\\xff.bin", Tree() + QString::fromUtf8("/c/z\xef\xbf\xbd.bin")}}));
}

TEST_F(CliTest, DupesPrintsEachNameOnOneLineAndFollowsALinkGivenAsFolder)
{
    // Newlines in names print as \n, so every path stays on one line and ParseGroups does not
    // split it.
    WriteNamed("a/two\nlines.avi", "1");
    WriteNamed("b/two\nlines.avi", "2");
    const QString link = env.Root() + "link";
    ASSERT_TRUE(QFile::link(Tree(), link));
    const QList<QSet<QString>> expected = {{Tree() + "/a/two\\nlines.avi", Tree() + "/b/two\\nlines.avi"}};
    // The link given as the folder must give the same paths as the tree itself, shown under
    // Tree().
    for (const QString& folder : {Tree(), link}) {
        const ProgramRun run = RunProgram(CliPath(), {"dupes", folder});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(ParseGroups(run.out), expected) << folder.toStdString();
    }
    // The help text has to mention the escaping.
    EXPECT_TRUE(RunProgram(CliPath(), {"dupes", "--help"}).out.contains("escaped"));
}

TEST_F(CliTest, ShredDestroysTheFileNamedByItsBytesOnly)
{
    // Shred runs through the shell, so printf's octal \377 passes the raw byte 0xff in the
    // argument. Only the file with that exact name may go, and the decoy must keep its content.
    const QByteArray bad = WriteNamed("bad\xff.txt", "secret");
    const QByteArray decoy = WriteNamed("bad\xef\xbf\xbd.txt", "decoy");
    const ProgramRun run = RunInShell("exec \"$0\" shred \"$1/$(printf 'bad\\377.txt')\"");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(ReadNamed(bad), "<gone>");
    EXPECT_EQ(ReadNamed(decoy), "decoy");

    // A failure names the file escaped, never as another file's name.
    const ProgramRun missing = RunInShell("exec \"$0\" shred \"$1/$(printf 'gone\\377.txt')\"");
    EXPECT_EQ(missing.exitCode, 1);
    // The failed name is printed escaped, right before "is error".
    EXPECT_EQ(missing.err, Tree() + "/gone\\xff.txtis error\n");
}

TEST_F(CliTest, ShredRefusesHardLinkedFilesReportsFailedDeletesAndTakesDashDash)
{
    const QString linked = Write("linked.txt", "shared data");
    // A second hard link gives the file two names. Shred refuses it with exit 1, and the data
    // stays readable under the other name.
    ASSERT_EQ(::link(QFile::encodeName(linked).constData(), QFile::encodeName(Tree() + "/other-name").constData()), 0);
    const ProgramRun refused = RunProgram(CliPath(), {"shred", linked});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, linked + "is error\n");
    EXPECT_EQ(ReadNamed(QFile::encodeName(Tree() + "/other-name")), "shared data");

    const QString plain = Write("plain.txt", "x");
    // "--" ends the options, so the path after it is shredded as usual.
    const ProgramRun dashDash = RunProgram(CliPath(), {"shred", "--", plain});
    EXPECT_EQ(dashDash.exitCode, 0) << dashDash.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(plain));

    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser deletes from a read-only folder; the failed delete is not tried";
    const QString stuck = Write("locked/stuck.txt", "y");
    // The folder is readable and searchable but not writable, so the file inside cannot be
    // deleted. The permissions are restored afterwards so the temporary tree can be removed.
    QFile::setPermissions(Tree() + "/locked", QFile::ReadOwner | QFile::ExeOwner);
    const ProgramRun undeleted = RunProgram(CliPath(), {"shred", stuck});
    QFile::setPermissions(Tree() + "/locked", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(undeleted.exitCode, 1);
    EXPECT_EQ(undeleted.err, stuck + "is error\n");
}
