/*
 * Tests ShredFile and PulverizeFile in a temporary folder. The fixture collects every message
 * posted through the shred hook during a test and clears the hook afterwards. A descriptor opened
 * before the shred still reads the file's last contents after its name is gone, which shows what
 * was written over it. Refused files (read-only, symlinks, hard-linked, missing) make ShredFile
 * post one message each while still returning true. PulverizeFile returns false for them instead.
 */
#include "DuplicateTestFiles.h"
#include "core/duplicates/Shredder.h"

#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {
class ShredderTest : public DuplicateFilesTest {
protected:
    // The hook captures this, so TearDown must reset it to an empty function, or a later shred
    // would call into a destroyed fixture.
    void SetUp() override
    {
        SetShredMessageHook([this](const QString& message) { messages << message; });
    }
    void TearDown() override { SetShredMessageHook({}); }

    // QDir::System also lists symlinks and special files, so a link left behind still counts as
    // content; . and .. are left out.
    QStringList FolderContents() const { return QDir(Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System); }

    QStringList messages;
};

// What a descriptor opened before the shred still reads: the bytes written
// over the file, which lives on until the descriptor closes.
QByteArray ReadOpened(int fd)
{
    QByteArray bytes;
    char block[65536];
    ssize_t got = 0;
    // pread at offset bytes.size() continues where the last read ended without moving the
    // descriptor's own offset; the loop stops on 0 (end of file) or -1.
    while ((got = ::pread(fd, block, sizeof block, bytes.size())) > 0)
        bytes.append(block, got);
    return bytes;
}
} // namespace

TEST_F(ShredderTest, OverwritesWholePatternsThenRemovesTheFile)
{
    const QString path = Write("abc.txt", "abc");
    const int small = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(small, 0);
    EXPECT_TRUE(ShredFile(path, 1));
    // The three bytes "abc" come back as "0101": the pattern is written in whole two-byte units,
    // so 3 bytes round up to 4.
    EXPECT_EQ(ReadOpened(small), QByteArray("0101"));
    ::close(small);
    EXPECT_TRUE(FolderContents().isEmpty());

    const QString big = Write("big.bin", QByteArray(3 * 1024 * 1024 + 5, 'x'));
    const int large = ::open(QFile::encodeName(big).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(large, 0);
    EXPECT_TRUE(ShredFile(big, 0));
    const QByteArray written = ReadOpened(large);
    ::close(large);
    // 3 MiB + 5 is odd (3145733), so rounding up to whole "01" pairs gives 3145734 bytes.
    ASSERT_EQ(written.size(), 3 * 1024 * 1024 + 6);
    // "01" cannot overlap itself, so a count of exactly half the size means every pair is the
    // pattern.
    EXPECT_EQ(written.count("01"), written.size() / 2);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ShredderTest, EmptyFileIsRemoved)
{
    // A zero-length file has nothing to overwrite but must still be deleted.
    const QString path = Write("empty.txt", "");
    EXPECT_TRUE(PulverizeFile(path, 1));
    EXPECT_TRUE(FolderContents().isEmpty());
}

TEST_F(ShredderTest, RefusedFilesStayUntouched)
{
    const QString readOnly = Write("ro.txt", "keep");
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup);
    const QString target = Write("target.txt", "target");
    const QString link = Folder() + "link.txt";
    ASSERT_TRUE(QFile::link(target, link));
    const QString linked = Write("linked.txt", "linked");
    // A second hard link gives linked.txt a link count of 2.
    ASSERT_EQ(::link(QFile::encodeName(linked).constData(), QFile::encodeName(Folder() + "other-name").constData()), 0);

    // ShredFile still reports success for each refused path; the refusal shows only as a message,
    // in call order, path followed by "is error".
    EXPECT_TRUE(ShredFile(readOnly, 1));
    EXPECT_TRUE(ShredFile(link, 1));
    EXPECT_TRUE(ShredFile(Folder() + "missing.txt", 1));
    EXPECT_TRUE(ShredFile(linked, 1)); // its data lives on under another name
    EXPECT_EQ(messages, QStringList({readOnly + "is error", link + "is error", Folder() + "missing.txt" + "is error",
                                     linked + "is error"}));

    EXPECT_FALSE(PulverizeFile(readOnly, 1));
    EXPECT_FALSE(PulverizeFile(link, 1));
    EXPECT_FALSE(PulverizeFile(linked, 1));
    // The folder itself is a directory, which PulverizeFile also refuses.
    EXPECT_FALSE(PulverizeFile(Folder(), 1));
    EXPECT_EQ(Read(readOnly), "keep");
    EXPECT_EQ(Read(target), "target");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Read(linked), "linked");
    EXPECT_EQ(messages.size(), 4); // PulverizeFile shows nothing
}

TEST_F(ShredderTest, RandomNameNeverReplacesAFile)
{
    // Every fourth number is taken: among 60 draws some land on one (all
    // miss with a chance of 3 in 100 million), and must draw again.
    for (int n = 0; n < 100000; n += 4)
        Write(QString::number(n), QByteArray::number(n));
    for (int i = 0; i < 60; ++i)
        EXPECT_TRUE(PulverizeFile(Write(QString("f%1.txt").arg(i), "secret"), 1));
    // 100000 / 4 = 25000 numbered files survive, and all 60 f*.txt files are gone.
    EXPECT_EQ(FolderContents().size(), 25000);
    // Spot-checks every 4000th numbered file to show none was overwritten by a renamed shred
    // target.
    for (int n = 0; n < 100000; n += 4000)
        EXPECT_EQ(Read(Folder() + QString::number(n)), QByteArray::number(n));
}
