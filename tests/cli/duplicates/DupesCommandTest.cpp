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

#include <zlib.h>

#include <unordered_map>

namespace {
// Groups as printed by both tools: paths one a line, blank lines between.
QList<QSet<QString>> ParseGroups(const QString& text)
{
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
        const QString path = env.Root() + "tree/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return path;
    }
    QString Tree() const { return env.Root() + "tree"; }
};

// Two same-size contents with equal CRC-32 and a long common start.
std::pair<QByteArray, QByteArray> Crc32Collision()
{
    const QByteArray prefix(10000, 'c');
    const uLong start = crc32(0, reinterpret_cast<const Bytef*>(prefix.constData()), uInt(prefix.size()));
    std::unordered_map<uint32_t, uint64_t> seen;
    QRandomGenerator random(11);
    for (;;) {
        const uint64_t tail = random.generate64();
        const auto [it, inserted] = seen.emplace(uint32_t(crc32(start, reinterpret_cast<const Bytef*>(&tail), 8)), tail);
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
    if (fdupes.isEmpty())
        GTEST_SKIP() << "fdupes is not installed (scripts/setup-deps installs it); the comparison is skipped";

    QRandomGenerator random(2024);
    const auto bytes = [&random](int size) {
        QByteArray data(size, '\0');
        random.fillRange(reinterpret_cast<quint32*>(data.data()), size / 4);
        return data;
    };
    const auto folder = [&random] { return QString("d%1/s%2/").arg(random.bounded(12)).arg(random.bounded(5)); };
    int serial = 0;
    const auto name = [&serial](const char* extension) { return QString("f%1%2").arg(++serial).arg(extension); };
    const char* const extensions[] = {".txt", ".avi", ".jpg", "", ".tar.gz", ".mp3"};

    for (int group = 0; group < 300; ++group) {
        const QByteArray data = bytes(4 + 4 * random.bounded(3000));
        const int copies = 2 + random.bounded(3);
        for (int copy = 0; copy < copies; ++copy)
            Write(folder() + name(extensions[random.bounded(6)]), data);
    }
    for (int size : {4096, 8192, 12000})
        for (int i = 0; i < 600; ++i)
            Write(folder() + name(".bin"), bytes(size));
    const QByteArray base = bytes(20000);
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

    const ProgramRun ours = RunProgram(CliPath(), {"dupes", "--by-content", "--type", "all", Tree()});
    ASSERT_EQ(ours.exitCode, 0) << ours.err.toStdString();
    const ProgramRun theirs = RunProgram(fdupes, {"-r", "-q", Tree()});
    ASSERT_EQ(theirs.exitCode, 0) << theirs.err.toStdString();
    const QList<QSet<QString>> ourGroups = ParseGroups(ours.out);
    const QList<QSet<QString>> theirGroups = ParseGroups(theirs.out);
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
        const auto ourGroup = std::find_if(ourGroups.begin(), ourGroups.end(),
                                           [&](const QSet<QString>& g) { return g.intersects(expected); });
        if (ourGroup == ourGroups.end()) {
            // Intended: files without a dot never found a group; a file with
            // a dot founds it and the dot-less copies found after it join.
            EXPECT_LE(dotted.size(), 1) << QStringList(group.values()).join(" ").toStdString();
            continue;
        }
        matched.unite(*ourGroup);
        EXPECT_TRUE(ourGroup->contains(dotted)) << QStringList(group.values()).join(" ").toStdString();
        EXPECT_TRUE(expected.contains(*ourGroup)) << QStringList(group.values()).join(" ").toStdString();
        for (const QString& missing : expected - *ourGroup)
            EXPECT_FALSE(hasDot(missing)) << missing.toStdString();
    }
    // No group of ours that fdupes does not have (the CRC-32 pair included).
    QSet<QString> all;
    for (const QSet<QString>& group : ourGroups)
        all.unite(group);
    EXPECT_EQ(all, matched);
    EXPECT_FALSE(all.contains(Tree() + "/collision/a.bin"));
}

TEST_F(CliTest, DupesByNameExportsAndRejectsBadInput)
{
    Write("a/clip.avi", "1");
    Write("b/clip.avi", "22");
    const QString page = env.Root() + "list.html";
    const ProgramRun run = RunProgram(CliPath(), {"dupes", "--export", page, Tree()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(ParseGroups(run.out), QList<QSet<QString>>({{Tree() + "/a/clip.avi", Tree() + "/b/clip.avi"}}));
    QFile html(page);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_TRUE(html.readAll().contains("Scan for same name"));

    EXPECT_EQ(RunProgram(CliPath(), {"dupes", "--same-size", Tree()}).out, "");
    EXPECT_EQ(RunProgram(CliPath(), {"dupes", Tree() + "/missing"}).exitCode, 2);
    EXPECT_EQ(RunProgram(CliPath(), {"dupes", "--type", "films", Tree()}).exitCode, 2);
    EXPECT_EQ(RunProgram(CliPath(), {"dupes", "--min-kb", "0", Tree()}).exitCode, 2);
}

TEST_F(CliTest, ShredGoesOnAfterAFailure)
{
    const QString first = Write("one.txt", "1");
    const QString locked = Write("two.txt", "2");
    const QString third = Write("three.txt", "3");
    QFile::setPermissions(locked, QFile::ReadOwner);
    const ProgramRun run = RunProgram(CliPath(), {"shred", first, locked, third});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, locked + "is error\n");
    EXPECT_EQ(QDir(Tree()).entryList(QDir::Files), QStringList{"two.txt"});
}
