/*
 * Checks DuplicateScanEngine end to end on real files in the temp folder. It covers grouping by
 * name and by content; the date, size, type and protection filters; the walk over FolderTreeNode
 * entries; symlinks and hard links; CRC-32 collisions; 64-bit sizes; stopping and resetting
 * mid-scan; and running on a BackgroundJob. Most tests write files, run Scan and compare GroupsOf,
 * which drops single-member groups and sorts so listing order does not matter. The order tests
 * read engine.Groups() directly, and SplitByContent, FileCrc32 and SameContent are also called on
 * their own.
 */
#include "DuplicateTestFiles.h"
#include "core/duplicates/FileContent.h"
#include "core/duplicates/ScanEngine.h"
#include "core/duplicates/BackgroundJob.h"
#include "core/duplicates/SystemFolders.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <dirent.h>
#include <unistd.h>
#include <zlib.h>

#include <future>
#include <unordered_map>

namespace {
using Groups = QList<QStringList>;

class ScanEngineTest : public DuplicateFilesTest {
protected:
    // Each test starts from the all-files type filter; the tests that narrow it set Type again.
    void SetUp() override { engine.Options.Type = TypeFilter::AllFiles; }

    Groups Scan(const std::vector<FolderTreeNode>& tree)
    {
        engine.RunScan(tree);
        // RunScan has returned by this point, so the state must already be Finished before the
        // groups are read.
        EXPECT_EQ(engine.State(), ScanState::Finished);
        return GroupsOf(engine.Groups());
    }
    Groups ScanAll() { return Scan({Node(Folder())}); }
    void ByContent() { engine.Options.Criterion = ScanCriterion::SameByte; }

    DuplicateScanEngine engine;
    // Carries a 250 ms part, which SetModified writes to the file's time with sub-second
    // precision.
    const QDateTime noon = QDateTime(QDate(2024, 5, 1), QTime(12, 0, 0, 250));
};

// Two different byte strings of one length whose CRC-32 values are equal,
// sharing a long common start (found by a birthday search).
std::pair<QByteArray, QByteArray> Crc32Collision()
{
    // The 8 KB prefix is hashed once, and each try extends that CRC by a random 8-byte tail. Two
    // tails with equal CRCs give two 8200-byte strings with the same checksum that differ only in
    // their last eight bytes. The fixed seed of 7 makes the result repeatable.
    const QByteArray prefix(8192, 'p');
    const uLong start = crc32(0, reinterpret_cast<const Bytef*>(prefix.constData()), uInt(prefix.size()));
    std::unordered_map<uint32_t, uint64_t> seen;
    QRandomGenerator random(7);
    for (;;) {
        const uint64_t tail = random.generate64();
        const uint32_t crc = uint32_t(crc32(start, reinterpret_cast<const Bytef*>(&tail), sizeof tail));
        const auto [it, inserted] = seen.emplace(crc, tail);
        // A repeated tail value does not count; only equal CRCs from different tails end the
        // search. With 32-bit CRCs a match is expected after roughly 2^16 tries.
        if (!inserted && it->second != tail)
            return {prefix + QByteArray(reinterpret_cast<const char*>(&it->second), 8),
                    prefix + QByteArray(reinterpret_cast<const char*>(&tail), 8)};
    }
}
} // namespace

TEST_F(ScanEngineTest, ByNameIsCaseSensitiveAndHonoursSameSize)
{
    Write("a/Movie.avi", "1");
    Write("b/movie.avi", "1");
    Write("c/Movie.avi", "22");
    Write("d/Movie.avi", "333");
    // Names match case-sensitively, so movie.avi stays out. Without SameSize, the three Movie.avi
    // files of 1, 2 and 3 bytes form one group.
    EXPECT_EQ(ScanAll(), Groups({{"a/Movie.avi", "c/Movie.avi", "d/Movie.avi"}}));
    engine.Options.SameSize = true;
    // Which Movie.avi comes first depends on the listing; the others differ from it in size.
    EXPECT_EQ(ScanAll(), Groups());
}

TEST_F(ScanEngineTest, SameDateMeasuresAgainstTheFounderOnly)
{
    ByContent();
    engine.Options.SameDate = true;
    Write("1/first.txt", "same", noon.addSecs(-60));
    Write("2/second.txt", "same", noon);
    Write("2/third.txt", "same", noon);
    const std::vector<FolderTreeNode> tree = {Node(Folder("1")), Node(Folder("2"))};
    // With SameDate, a file joins a group only if its time equals the founder's. The founder,
    // first.txt, is a minute older, so second and third are both rejected even though they equal
    // each other.
    EXPECT_EQ(Scan(tree), Groups());
    ASSERT_EQ(engine.Groups().size(), 1u); // the founder alone; the others were discarded

    // Giving first.txt the same time as the other two lets all three group.
    SetModified(Folder() + "1/first.txt", noon);
    EXPECT_EQ(Scan(tree), Groups({{"1/first.txt", "2/second.txt", "2/third.txt"}}));
}

TEST_F(ScanEngineTest, FilesWithoutADotNeverFoundAGroup)
{
    ByContent();
    Write("1/readme.txt", "read me");
    Write("2/README", "read me");
    Write("2/LICENSE", "license");
    Write("3/COPYING", "license");
    // A dot-less file can join a group but never found one. README joins readme.txt's group, while
    // LICENSE is found first, founds nothing, and leaves COPYING nothing to join.
    EXPECT_EQ(Scan({Node(Folder("1")), Node(Folder("2")), Node(Folder("3"))}),
              Groups({{"1/readme.txt", "2/README"}}));
    // Found in the other order, the dot-less file is gone before the group exists.
    EXPECT_EQ(Scan({Node(Folder("2")), Node(Folder("1"))}), Groups());
}

TEST_F(ScanEngineTest, FiltersAndZeroSizeFiles)
{
    ByContent();
    Write("a/empty1.txt", "");
    Write("b/empty2.avi", "");
    Write("c/.empty3", "");
    Write("a/big1.avi", QByteArray(3000, 'b'));
    Write("b/big2.avi", QByteArray(3000, 'b'));
    Write("a/lib.dll", "dll");
    Write("b/lib.dll", "dll");
    Write("a/clip.flac", "flac");
    Write("b/clip.flac", "flac");

    // ChooseZeroSizeFiles limits the scan to empty files; all three group whatever their
    // extension, including the dot-named .empty3.
    ChooseZeroSizeFiles(engine.Options);
    EXPECT_EQ(ScanAll(), Groups({{"a/empty1.txt", "b/empty2.avi", "c/.empty3"}}));

    engine.Options.Type = TypeFilter::VideoAndMovies;
    // With the video filter, only the two 3000-byte .avi files group; the empty .avi is left out.
    EXPECT_EQ(ScanAll(), Groups({{"a/big1.avi", "b/big2.avi"}}));

    engine.Options.Type = TypeFilter::AllFiles;
    engine.Options.SkipEmpty = true;
    // A 1 KB size limit together with SkipEmpty keeps the 3000-byte files and drops the 3- and
    // 4-byte ones.
    engine.Options.SizeLimit = true;
    engine.Options.SizeLimitKb = 1;
    EXPECT_EQ(ScanAll(), Groups({{"a/big1.avi", "b/big2.avi"}}));

    // These are the default options with system files protected, so the .dll pair is skipped until
    // ProtectSystemFiles is turned off.
    engine.Options = {};
    engine.Options.Criterion = ScanCriterion::SameByte;
    engine.Options.Type = TypeFilter::AllFiles;
    engine.Options.SkipEmpty = true;
    EXPECT_EQ(ScanAll(), Groups({{"a/big1.avi", "b/big2.avi"}, {"a/clip.flac", "b/clip.flac"}}));
    engine.Options.ProtectSystemFiles = false;
    EXPECT_EQ(ScanAll(), Groups({{"a/big1.avi", "b/big2.avi"}, {"a/clip.flac", "b/clip.flac"}, {"a/lib.dll", "b/lib.dll"}}));
    engine.Options.Type = TypeFilter::Music;
    // flac is not in the music group (see FileGroupsTest), so the music filter leaves nothing to
    // group.
    EXPECT_EQ(ScanAll(), Groups());
}

TEST_F(ScanEngineTest, LoadedChildrenAreScannedThroughTheirOwnNodes)
{
    Write("top.avi", "x");
    Write("in/top.avi", "x");
    Write("out/top.avi", "x");
    Write("in/deep/top.avi", "x");
    // The temp-root node is marked loaded, so only its own files are scanned. "in" is ticked and
    // not loaded, so it descends into in/deep. "out" is unticked and skipped.
    const std::vector<FolderTreeNode> tree = {
        {0, true, true, {"Computer", "/"}}, // the root node is never scanned itself
        Node(Folder(), 1, true, true),
        Node(Folder("in"), 2, true, false),
        Node(Folder("out"), 2, false, false),
    };
    engine.Options.Type = TypeFilter::VideoAndMovies;
    EXPECT_EQ(Scan(tree), Groups({{"in/deep/top.avi", "in/top.avi", "top.avi"}}));
}

namespace {
// The paths under `folder` in the order of a one-thread depth-first walk
// that follows each folder's listing.
void WalkInListingOrder(const QByteArray& folder, QStringList& paths)
{
    // readdir gives the file system's own listing order, which the scan must reproduce; names pass
    // through PathFromBytes so their bytes are kept.
    DIR* dir = ::opendir(folder.constData());
    ASSERT_NE(dir, nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        // Each entry is added before its folder is entered, so a folder's path comes before its
        // contents.
        paths << PathFromBytes(folder + name);
        if (QFileInfo(PathFromBytes(folder + name)).isDir())
            WalkInListingOrder(folder + name + "/", paths);
    }
    ::closedir(dir);
}
} // namespace

TEST_F(ScanEngineTest, NestedFoldersListedOnSeveralThreadsKeepTheWalkOrder)
{
    // By name one group takes every copy in walk order: files before, between
    // and after subfolders, three levels deep, each folder shaped and each
    // file sized differently, so that a listing taken for another shows.
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b <= a; ++b) {
            Write(QString("%1/a.txt").arg(a), QByteArray(a + 1, 'x'));
            // Sizes vary with the position of each file in the tree; each member's size is later
            // checked against the file on disk, so a size taken from another folder's listing
            // would show.
            Write(QString("%1/%2/a.txt").arg(a).arg(b), QByteArray(10 * a + b, 'x'));
            for (int c = 0; c < b + 2; ++c)
                Write(QString("%1/%2/%3/a.txt").arg(a).arg(b).arg(c), QByteArray(100 * a + 10 * b + c, 'x'));
        }
    QStringList walk;
    WalkInListingOrder(PathBytes(Folder()), walk);
    // Keeps only the a.txt files, in walk order.
    walk = walk.filter(QRegularExpression("/a\\.txt$"));
    engine.RunScan({Node(Folder())});
    // By name, every a.txt shares one group, so that group's member order must equal the walk
    // order.
    ASSERT_EQ(engine.Groups().size(), 1);
    QStringList members;
    for (const TScanResult& member : engine.Groups()[0].Items) {
        members << member.FullPath();
        EXPECT_EQ(member.Size, QFileInfo(member.FullPath()).size()) << member.FullPath().toStdString();
    }
    EXPECT_EQ(members, walk);
}

TEST_F(ScanEngineTest, ProtectedFoldersAreNeitherScannedNorEntered)
{
    Write("user/a.txt", "x");
    Write("system/a.txt", "x");
    Write("system/inner/a.txt", "x");
    // The protected folder is given with no trailing slash. Both it and its subfolder inner are
    // skipped, even when they are named as nodes of their own.
    engine.ProtectedFolders = {Folder() + "system"};
    EXPECT_EQ(ScanAll(), Groups());
    EXPECT_EQ(Scan({Node(Folder("user")), Node(Folder("system")), Node(Folder("system/inner"))}), Groups());
    engine.Options.ProtectSystemFolders = false;
    EXPECT_EQ(ScanAll(), Groups({{"system/a.txt", "system/inner/a.txt", "user/a.txt"}}));
    EXPECT_TRUE(SystemFolders().contains("/proc"));
    // A folder inside a protected one is protected, while /usr2/ only shares a text prefix and is
    // not.
    EXPECT_TRUE(IsProtectedFolder("/usr/share/", SystemFolders()));
    EXPECT_FALSE(IsProtectedFolder("/usr2/", SystemFolders()));
}

TEST_F(ScanEngineTest, OneFileUnderSeveralNamesIsCountedOnce)
{
    ByContent();
    const QString original = Write("a/original.txt", "data");
    Write("b/copy.txt", "data");
    Write("b/sub/copy.txt", "data");
    ASSERT_EQ(::link(QFile::encodeName(original).constData(), QFile::encodeName(Folder() + "b/hardlink.txt").constData()), 0);
    ASSERT_TRUE(QFile::link(original, Folder() + "b/symlink.txt"));
    ASSERT_TRUE(QFile::link(Folder("a"), Folder() + "b/linked-folder"));
    // Folders a and b are reached again through the first node, and hardlink.txt is original.txt
    // under another name. Each file is taken once and symlinks are not followed, so the group has
    // three members.
    const Groups groups = Scan({Node(Folder()), Node(Folder("a")), Node(Folder("b"))});
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].size(), 3);
    EXPECT_TRUE(groups[0].contains("b/copy.txt"));
    EXPECT_TRUE(groups[0].contains("b/sub/copy.txt"));
    // b listed without its subfolders first, then again for them: its files
    // are taken once.
    EXPECT_EQ(Scan({Node(Folder("b"), 2, true, true), Node(Folder())}),
              Groups({{"b/copy.txt", "b/hardlink.txt", "b/sub/copy.txt"}}));
}

TEST_F(ScanEngineTest, EqualChecksumsAreConfirmedByteByByte)
{
    ByContent();
    const auto [first, second] = Crc32Collision();
    ASSERT_NE(first, second);
    const QString a = Write("1/a.bin", first);
    const QString b = Write("2/b.bin", second);
    Write("3/c.bin", second);
    // a and b share a CRC-32 but differ, so the scan must compare bytes: only b and its exact copy
    // c group.
    EXPECT_EQ(FileCrc32(a), FileCrc32(b));
    EXPECT_FALSE(SameContent(a, b));
    EXPECT_TRUE(SameContent(b, Folder() + "3/c.bin"));
    EXPECT_EQ(ScanAll(), Groups({{"2/b.bin", "3/c.bin"}}));

    // A missing file is never equal to anything, itself included, and has no checksum.
    EXPECT_FALSE(SameContent(Folder() + "gone", Folder() + "gone"));
    EXPECT_EQ(FileCrc32(Folder() + "gone"), std::nullopt);
    // 0xCBF43926 is the standard CRC-32 check value for the text "123456789".
    EXPECT_EQ(FileCrc32(Write("check.txt", "123456789")), 0xCBF43926u);
}

TEST_F(ScanEngineTest, SizesAreNotCutToThirtyTwoBits)
{
    // Sparse files of 4 GiB + 10 bytes: cut to 32 bits they would look like
    // the 10-byte files. They differ in their first bytes, so the scan reads
    // little of them.
    ByContent();
    constexpr qint64 size = (qint64(1) << 32) + 10;
    for (const char* name : {"1/big.bin", "2/big.bin"}) {
        QFile file(Write(name, name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(size));
    }
    // Ten bytes equal to the start of 1/big.bin, and ten is the size a 32-bit cut of 2^32 + 10
    // would give.
    Write("3/small.bin", QByteArray("1/big.bin\0", 10));
    Write("4/small.bin", QByteArray("1/big.bin\0", 10));
    EXPECT_EQ(ScanAll(), Groups({{"3/small.bin", "4/small.bin"}}));
    // The big files differ from their first bytes, so each stays alone in a group holding the full
    // 64-bit size.
    int bigGroups = 0;
    for (const TSearchStat& group : engine.Groups())
        bigGroups += group.Size == size;
    EXPECT_EQ(bigGroups, 2);
}

TEST_F(ScanEngineTest, StopEndsTheScanAtItsNextCheck)
{
    ByContent();
    // Forty folders, each with a 4-byte file shared by all and a 300000-byte file unique to it.
    for (int i = 0; i < 40; ++i) {
        Write(QString("d%1/a.txt").arg(i), "same");
        Write(QString("d%1/b.txt").arg(i), QByteArray(300000, char(i)));
    }
    int messages = 0;
    // The stop is requested from inside the 30th progress message.
    engine.ShowScanMessage = [&](const QString&) {
        if (++messages == 30)
            engine.RequestStop();
    };
    engine.RunScan({Node(Folder())});
    EXPECT_EQ(engine.State(), ScanState::StopRequested);
    EXPECT_EQ(messages, 30); // the walk ends at its next check
    EXPECT_TRUE(engine.Groups().empty()); // stopped before the contents were compared
    EXPECT_FALSE(engine.Running());

    // A stop requested while the contents are compared: nothing is counted twice.
    engine.ShowScanMessage = {};
    std::atomic<int> reads = 0;
    // Here the stop check turns true on its second call, and SplitByContent then returns no result
    // rather than partial classes.
    EXPECT_EQ(SplitByContent({Folder() + "d1/b.txt", Folder() + "d1/b.txt"}, 300000, [&] { return ++reads == 2; }),
              std::nullopt);

    // Reset after a stop returns the engine to Idle with no groups.
    engine.Reset();
    EXPECT_EQ(engine.State(), ScanState::Idle);
    EXPECT_TRUE(engine.Groups().empty());
}

TEST_F(ScanEngineTest, ResetOrAnotherScanDuringAScanIsSafe)
{
    for (int i = 0; i < 10; ++i)
        Write(QString("d%1/a.txt").arg(i), "same");
    int calls = 0;
    engine.ShowScanMessage = [&](const QString&) {
        if (++calls == 5)
            engine.RunScan({Node(Folder())}); // ignored
        if (calls == 8)
            engine.Reset(); // Back: stops, then empties
    };
    engine.RunScan({Node(Folder())});
    // Exactly eight messages: the nested RunScan at call 5 started nothing, and the Reset at call
    // 8 ended the walk.
    EXPECT_EQ(calls, 8);
    EXPECT_FALSE(engine.Running());
    EXPECT_EQ(engine.State(), ScanState::Idle);
    EXPECT_TRUE(engine.Groups().empty());
}

TEST_F(ScanEngineTest, ProgressCountersFollowTheGroups)
{
    ByContent();
    for (const char* name : {"1/a.txt", "2/a.txt", "3/a.txt"})
        Write(name, "aaa");
    for (const char* name : {"1/b.txt", "2/b.txt"})
        Write(name, "bb");
    Write("1/c.txt", "c");
    ScanAll();
    // The two groups of two or more (three a.txt, two b.txt) hold 5 files; the lone c.txt counts
    // in neither.
    EXPECT_EQ(engine.DuplicateGroupCount(), 2);
    EXPECT_EQ(engine.DuplicateFileCount(), 5);
}

TEST_F(ScanEngineTest, ContentGroupsKeepFoundingAndMemberOrder)
{
    ByContent();
    // Six files of one size in three contents, and three large ones that
    // differ only in their last block.
    const char* contents[] = {"AAAA", "BBBB", "AAAA", "CCCC", "BBBB", "AAAA"};
    std::vector<FolderTreeNode> tree;
    for (int i = 0; i < 6; ++i) {
        Write(QString("%1/f%1.bin").arg(i), contents[i]);
        tree.push_back(Node(Folder(QString::number(i))));
    }
    // 3 MiB files: 6 and 7 match, and 8 differs only in its final byte, so the comparison must
    // read to the end.
    QByteArray large(3 << 20, 'L');
    Write("6/big.bin", large);
    Write("7/big.bin", large);
    large[large.size() - 1] = 'M';
    Write("8/big.bin", large);
    for (int i = 6; i < 9; ++i)
        tree.push_back(Node(Folder(QString::number(i))));

    engine.RunScan(tree);
    QStringList order;
    for (const TSearchStat& group : engine.Groups()) {
        QStringList members;
        for (const TScanResult& member : group.Items)
            members << member.FullPath().mid(Folder().size());
        order << members.join(",");
    }
    // Groups appear in the order their first member was found, and each keeps its members in the
    // order found. Single-member groups such as 3/f3.bin and 8/big.bin stay in Groups() but are
    // not counted.
    EXPECT_EQ(order, QStringList({"0/f0.bin,2/f2.bin,5/f5.bin", "1/f1.bin,4/f4.bin", "3/f3.bin",
                                  "6/big.bin,7/big.bin", "8/big.bin"}));
    EXPECT_EQ(engine.DuplicateGroupCount(), 3);
    EXPECT_EQ(engine.DuplicateFileCount(), 7);
}

TEST_F(ScanEngineTest, ManyContentsOfOneSizeSplitIntoClassesInOrder)
{
    std::vector<QString> paths;
    // Twelve 5001-byte files with six contents, where file i matches file i+6; the missing file is
    // appended as index 12.
    for (int i = 0; i < 12; ++i)
        paths.push_back(Write(QString("f%1.bin").arg(i), QByteArray(5000, 'a') + QByteArray::number(i % 6)));
    paths.push_back(Folder() + "missing.bin");
    const auto classes = SplitByContent(paths, 5001);
    ASSERT_TRUE(classes);
    // Classes list indexes in first-seen order; the missing file ends up in a class of its own.
    EXPECT_EQ(*classes, (std::vector<std::vector<int>>{{0, 6}, {1, 7}, {2, 8}, {3, 9}, {4, 10}, {5, 11}, {12}}));
}

TEST_F(ScanEngineTest, ScanOnABackgroundJob)
{
    ByContent();
    Write("1/a.txt", "x");
    Write("2/a.txt", "x");
    BackgroundJob job;
    std::promise<void> done;
    // The first job waits until the second start has been refused.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Start takes the work and a completion callback; done is set only by the callback.
    ASSERT_TRUE(job.Start(
        [&, released] {
            released.wait();
            engine.RunScan({Node(Folder())});
        },
        [&] { done.set_value(); }));
    EXPECT_FALSE(job.Start([] {}, {})); // one at a time
    release.set_value();
    // The wait is bounded so that a hung job fails the test instead of blocking it.
    ASSERT_EQ(done.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
    // Join before checking Running and reading the groups that the job's thread wrote.
    job.Join();
    EXPECT_FALSE(job.Running());
    EXPECT_EQ(GroupsOf(engine.Groups()), Groups({{"1/a.txt", "2/a.txt"}}));
}

TEST(ScanOptionsTest, ResetKeepsSkipEmptyAndProtection)
{
    ScanOptions options;
    options.Criterion = ScanCriterion::SameByte;
    options.SameDate = options.SameSize = options.SizeLimit = true;
    options.SizeLimitKb = 5;
    options.Type = TypeFilter::Music;
    options.SkipEmpty = true;
    options.ProtectSystemFiles = options.ProtectSystemFolders = false;
    // Every option returns to its default except SkipEmpty and the two protection flags, which
    // keep the values set above.
    ResetScanOptions(options);
    ScanOptions expected;
    expected.SkipEmpty = true;
    expected.ProtectSystemFiles = expected.ProtectSystemFolders = false;
    EXPECT_EQ(options, expected);
    EXPECT_EQ(CriterionCaption(ScanCriterion::SameName), "Scan for same name");
}
