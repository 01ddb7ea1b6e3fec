/*
 * Tests DeleteMarkedFiles on a duplicate list built by a real scan of files in the temporary
 * folder. The fixture writes three identical copies, scans them by content and marks all
 * duplicates. Delete then runs one deletion option and checks that the progress callback runs once
 * per list row. Deletions are reported per file as Succeeded or Failed, and the summary lines are
 * checked. Files changed since the scan, extra names and non-UTF-8 names are refused.
 */
#include "DuplicateTestFiles.h"
#include "core/duplicates/Deletion.h"
#include "core/app/FileNameBytes.h"
#include "core/duplicates/ScanEngine.h"

#include <unistd.h>

namespace {
class DeletionTest : public DuplicateFilesTest {
protected:
    // Three copies, found in folders 1, 2 and 3 (oldest first); the list
    // shows them newest first, so "Select All Duplicates" marks 2 and 1.
    void SetUp() override
    {
        // copies[i-1] lives in folder i and is stamped i seconds after noon, so copies[2] is the
        // newest and the one left unmarked.
        const QDateTime noon(QDate(2024, 5, 1), QTime(12, 0));
        for (int i = 1; i <= 3; ++i)
            copies << Write(QString("%1/copy.txt").arg(i), "payload", noon.addSecs(i));
        Scan(ScanCriterion::SameByte);
    }
    void Scan(ScanCriterion criterion)
    {
        DuplicateScanEngine engine;
        engine.Options.Type = TypeFilter::AllFiles;
        engine.Options.Criterion = criterion;
        engine.RunScan({Node(Folder("1")), Node(Folder("2")), Node(Folder("3"))});
        list.Build(engine.Groups(), criterion);
        list.SelectAllDuplicates(true);
    }
    DeletionReport Delete(DeletionOption option)
    {
        int calls = 0;
        // Counting callbacks checks that progress is reported once for each row shown in the list,
        // marked or not.
        DeletionReport report = DeleteMarkedFiles(list, option, [&calls] { ++calls; });
        EXPECT_EQ(calls, int(list.Rows().size()));
        return report;
    }
    QStringList Statuses(const DeletionReport& report) const
    {
        QStringList statuses;
        for (const FinishRow& row : report.Rows)
            statuses << row.File.mid(Folder().size()) + " " + row.Status;
        return statuses;
    }

    QStringList copies;
    DuplicateResultList list;
};
} // namespace

TEST_F(DeletionTest, RecycleBinMovesMarkedFilesToTheUsersTrash)
{
    const DeletionReport report = Delete(DeletionOption::RemoveToRecycleBin);
    EXPECT_EQ(Statuses(report), QStringList({"2/copy.txt Succeeded", "1/copy.txt Succeeded"}));
    EXPECT_TRUE(QFile::exists(copies[2]));
    EXPECT_FALSE(QFile::exists(copies[1]));
    // The test environment's data folder holds the trash, and both deleted copies arrive in its
    // files folder.
    const QDir trash(env.Root() + "data/Trash/files");
    EXPECT_EQ(trash.entryList(QDir::Files).size(), 2);
    const FinishStatus status = report.Status();
    EXPECT_EQ(status.Line1, "3 files have been found. 2 files were selected for deletion.");
    EXPECT_EQ(status.Line2, "2 files have been deleted successfully.");
    EXPECT_EQ(status.Line3, "Fail to delete 0 files.");
    EXPECT_FALSE(status.Line3Red);
}

TEST_F(DeletionTest, DeleteDirectlyFailsOnReadOnlyAndChangedFiles)
{
    // Only the owner read bit is left, and the deletion reports this copy as Failed and leaves it
    // in place.
    QFile::setPermissions(copies[1], QFile::ReadOwner);
    const DeletionReport report = Delete(DeletionOption::DeleteDirectly);
    EXPECT_EQ(Statuses(report), QStringList({"2/copy.txt Failed", "1/copy.txt Succeeded"}));
    EXPECT_TRUE(QFile::exists(copies[1]));
    EXPECT_TRUE(report.Status().Line3Red);
    EXPECT_EQ(report.Status().Line3, "Fail to delete 1 files.");
}

TEST_F(DeletionTest, FilesChangedSinceTheScanAreKept)
{
    // The edited copy changes size, and copies[0] becomes a symlink to copies[2]; both deletions
    // report Failed and nothing is removed.
    Write("2/copy.txt", "payload, edited");
    QFile::remove(copies[0]);
    ASSERT_TRUE(QFile::link(copies[2], copies[0]));
    EXPECT_EQ(Statuses(Delete(DeletionOption::DeleteDirectly)), QStringList({"2/copy.txt Failed", "1/copy.txt Failed"}));
    EXPECT_EQ(Read(copies[1]), "payload, edited");
    EXPECT_TRUE(QFileInfo(copies[0]).isSymLink());
    // Same content and size but a time of 7 s past noon instead of 2 s still fails, so the
    // modification time is also compared with the scan.
    Write("2/copy.txt", "payload", QDateTime(QDate(2024, 5, 1), QTime(12, 0)).addSecs(7)); // same size, other time
    EXPECT_EQ(Statuses(Delete(DeletionOption::RemoveToRecycleBin)), QStringList({"2/copy.txt Failed", "1/copy.txt Failed"}));
}

TEST_F(DeletionTest, PulverizeOverwritesAndRemoves)
{
    const QString witness = Folder() + "witness";
    // A hard link gives the first copy a second name, so its content must survive under witness.
    ASSERT_EQ(::link(QFile::encodeName(copies[0]).constData(), QFile::encodeName(witness).constData()), 0);
    const DeletionReport report = Delete(DeletionOption::Pulverize);
    // The first copy has a second name, so it is refused rather than destroyed under it.
    EXPECT_EQ(Statuses(report), QStringList({"2/copy.txt Succeeded", "1/copy.txt Failed"}));
    EXPECT_EQ(Read(witness), "payload");
    EXPECT_EQ(QDir(Folder("2")).entryList(QDir::Files), QStringList());
}

TEST_F(DeletionTest, RowsRebuiltMeanwhileDoNotDisturbTheDeletion)
{
    std::vector<TSearchStat> none;
    // The callback rebuilds the list with no groups during the deletion. Both marked files are
    // still deleted, and the unmarked newest copy stays.
    const DeletionReport report = DeleteMarkedFiles(list, DeletionOption::DeleteDirectly, [&] { list.Build(none, ScanCriterion::SameByte); });
    EXPECT_EQ(report.Succeeded, 2);
    EXPECT_TRUE(QFile::exists(copies[2]));
}

TEST_F(DeletionTest, NothingMarkedProcessesNothing)
{
    list.SelectAllDuplicates(false);
    const DeletionReport report = Delete(DeletionOption::DeleteDirectly);
    EXPECT_EQ(report.Processed(), 0);
    EXPECT_EQ(report.Status().Line1, "3 files have been found. 0 files were selected for deletion.");
    // The reset text says "scanned" while the initial and report texts say "found".
    EXPECT_EQ(ResetFinishStatus().Line1, "0 files have been scanned. 0 files were selected for deletion.");
    EXPECT_EQ(InitialFinishStatus().Line1, "0 files have been found. 0 files were selected for deletion.");
    for (const QString& copy : copies)
        EXPECT_TRUE(QFile::exists(copy));
}

TEST_F(DeletionTest, NamesThatAreNotUtf8AreRemovedByTheirBytesOrNotAtAll)
{
    // PathFromBytes builds names from raw bytes, giving a name whose bytes are not valid UTF-8.
    const QString name = PathFromBytes("n\xff.txt");
    const QString first = Write("4/" + name, "same bytes");
    const QString second = Write("5/" + name, "same bytes");
    const QString decoy = Write("5/" + PathFromBytes("n\xef\xbf\xbd.txt"), "decoy"); // what a lossy name means
    DuplicateScanEngine engine;
    engine.Options.Type = TypeFilter::AllFiles;
    engine.Options.Criterion = ScanCriterion::SameByte;
    engine.RunScan({Node(Folder("4")), Node(Folder("5"))});
    list.Build(engine.Groups(), ScanCriterion::SameByte);
    list.SelectAllDuplicates(true);

    // The trash takes text names only: the file stays, and so does the decoy.
    EXPECT_EQ(Delete(DeletionOption::RemoveToRecycleBin).Failed, 1);
    // The recycle bin refuses the name, so all three files keep their content.
    EXPECT_EQ(Read(first) + Read(second) + Read(decoy), "same bytessame bytesdecoy");

    const DeletionReport deleted = Delete(DeletionOption::DeleteDirectly);
    // Direct deletion removes one copy by its exact bytes and leaves the decoy. A missing file
    // reads as empty, so the sum of 1 shows exactly one copy went.
    EXPECT_EQ(deleted.Succeeded, 1);
    EXPECT_EQ(Read(decoy), "decoy");
    EXPECT_EQ(Read(first).isEmpty() + Read(second).isEmpty(), 1);
}
