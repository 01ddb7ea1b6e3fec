/*
 * Drives the duplicate-finder window through its options, progress, results and finish pages. The
 * fixture points the drive list at a temporary folder, then scans or deletes by calling the button
 * handlers and waiting for ScanEnded or DeletionEnded. Helpers read the state back as short
 * strings, such as the visible buttons in strip order or the marks of file rows. The tests cover
 * folder ticks, empty and single-member scans, marking and sorting, opening files, both ways of
 * deleting and their failures, byte-named files, the trash, the Back reset, export, stopping a
 * scan, and opening from the main window.
 */
#include "core/app/FileNameBytes.h"
#include "core/duplicates/DuplicateTestFiles.h"
#include "ui/UiTestSeams.h"
#include "ui/app/FileChooser.h"
#include "ui/app/ImageEx.h"
#include "ui/duplicates/DeleteDuplicatesForm.h"
#include "ui/duplicates/DuplicatesListModel.h"
#include "ui/tasks/MainWindow.h"
#include "ui/tasks/ToolWindows.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <unistd.h>

namespace {
using Form = TDeleteDuplicatesForm;

class DuplicatesWindowTest : public DuplicateFilesTest {
protected:
    void SetUp() override
    {
        form = std::make_unique<Form>();
        // DriveList is replaced before LoadChildren, so the tree's only drive is the test folder.
        form->DriveList = [this] { return QList<TDirectoryInfo>{{"files", Folder()}}; };
        form->LoadChildren(Root());
        // rbAllFiles replaces the default rbVideoMovies choice, so the .txt files written by the
        // tests are scanned too.
        form->rbAllFiles->setChecked(true);
    }

    // The top item is the root, and its first child is the one drive from DriveList.
    QTreeWidgetItem* Root() const { return form->tvDiskDir->topLevelItem(0); }
    QTreeWidgetItem* Drive() const { return Root()->child(0); }
    void TickDrive() { Drive()->setCheckState(0, Qt::Checked); }

    void Scan()
    {
        QSignalSpy ended(form.get(), &Form::ScanEnded);
        form->ScanNowButtonClick();
        // The signal may already have fired during the click if the scan ended at once, so the
        // count is checked before waiting up to 20 seconds.
        ASSERT_TRUE(ended.count() > 0 || ended.wait(20000));
    }
    void Delete()
    {
        QSignalSpy ended(form.get(), &Form::DeletionEnded);
        form->DeleteButtonClick();
        ASSERT_TRUE(ended.count() > 0 || ended.wait(20000));
    }

    // Which buttons show, in strip order.
    QStringList Buttons() const
    {
        QStringList shown;
        // Kept in strip order, so the expected lists compare as ordered lists.
        const std::pair<TImageEx*, const char*> buttons[] = {
            {form->BackButton, "Back"}, {form->ExportButton, "Export"}, {form->DeleteButton, "Delete"},
            {form->ScanNowButton, "ScanNow"}, {form->StopButton, "Stop"}, {form->FinishButton, "Finish"}};
        for (const auto& [button, name] : buttons)
            if (!button->isHidden())
                shown << name;
        return shown;
    }

    // Marks of the file rows, "x" marked and "-" not, a space between groups.
    QString FileMarks() const
    {
        QString marks;
        for (const TSearchResult& row : form->Results().Rows())
            marks += row.Kind == rkGroupHeader ? (marks.isEmpty() ? "" : " ") : (row.Selected ? "x" : "-");
        return marks;
    }

    // Returns the first file row for path, or -1 when no row matches.
    int FirstFileRowOf(const QString& path) const
    {
        const auto& rows = form->Results().Rows();
        for (int i = 0; i < int(rows.size()); ++i)
            if (rows[size_t(i)].Kind == rkFile && form->Results().FilePath(i) == path)
                return i;
        return -1;
    }

    void ClickMark(int row)
    {
        QTableView* view = form->DuplicatesListView;
        const QRect cell = view->visualRect(view->model()->index(row, rcNameAndPath));
        // File rows are drawn indented by kIndent, so adding it puts the click 8 pixels into the
        // mark on either kind of row.
        const int indent = form->Results().Rows()[size_t(row)].Kind == rkFile ? DuplicatesListModel::kIndent : 0;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + indent + 8, cell.center().y()));
    }

    std::unique_ptr<Form> form;
    // A fixed time lets the tests set modification times, and with them the newest-first order.
    const QDateTime noon = QDateTime(QDate(2024, 5, 1), QTime(12, 0));
};
} // namespace

TEST_F(DuplicatesWindowTest, ScanNowWithNothingTickedStaysOnTheOptions)
{
    // OK answers the error box, and titles collects each box's title.
    ScriptedDialogs dialogs{mrOK};
    QStringList titles;
    dialogs.onAsk = [&](const DialogRequest& request) { titles << request.title; };
    form->ScanNowButtonClick();
    EXPECT_EQ(dialogs.asked, QStringList({"You haven't selected any drives or directries.\rPlease specify the "
                                          "drives or directories for this scanning."}));
    EXPECT_EQ(titles, QStringList({"Twinsweep - Error"}));
    EXPECT_EQ(form->CurrentPage(), Form::pgOptions);
    // With nothing ticked the form stays on the options page with only ScanNow shown.
    EXPECT_EQ(Buttons(), QStringList({"ScanNow"}));
    EXPECT_FALSE(form->panDriveDir->isHidden());
}

TEST_F(DuplicatesWindowTest, TicksPassToLoadedAndLaterLoadedFolders)
{
    Write("a/one/x.txt", "x");
    Write("b/y.txt", "y");
    // The drive is ticked before its children load, so they must take the tick when they load.
    TickDrive();
    form->LoadChildren(Drive());
    ASSERT_EQ(Drive()->childCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Drive()->child(i)->checkState(0), Qt::Checked);
    QTreeWidgetItem* a = Drive()->child(0)->text(0) == "a" ? Drive()->child(0) : Drive()->child(1);
    // Unticking a child after it loads applies to that child's own children loaded later.
    a->setCheckState(0, Qt::Unchecked);
    form->LoadChildren(a);
    ASSERT_EQ(a->childCount(), 1);
    EXPECT_EQ(a->child(0)->checkState(0), Qt::Unchecked);
    Drive()->setCheckState(0, Qt::Unchecked);
    // Ticking the drive again pushes the tick down through every loaded level, a/one included.
    Drive()->setCheckState(0, Qt::Checked);
    EXPECT_EQ(a->child(0)->checkState(0), Qt::Checked);
}

TEST_F(DuplicatesWindowTest, OnlySingleMemberGroupsGoToTheFinishPage)
{
    // Different contents make two groups of one file each, and those do not count as duplicates.
    Write("a/one.avi", "1");
    Write("b/two.avi", "2");
    TickDrive();
    Scan();
    EXPECT_EQ(form->CurrentPage(), Form::pgFinish);
    EXPECT_EQ(Buttons(), QStringList({"Finish"}));
    EXPECT_TRUE(form->panDriveDir->isHidden());
    // The first scan says found; a later scan says scanned. Both report zero.
    EXPECT_EQ(form->DelStatus1->text(), "0 files have been found. 0 files were selected for deletion.");

    form->FinishButtonClick();
    EXPECT_EQ(form->CurrentPage(), Form::pgOptions);
    Scan();
    EXPECT_EQ(form->DelStatus1->text(), "0 files have been scanned. 0 files were selected for deletion.");
}

TEST_F(DuplicatesWindowTest, MarkingSortingAndTheListsLook)
{
    // With rbScanFileBye chosen, the three a.txt and the three b.txt form two groups of three.
    form->rbScanFileBye->setChecked(true);
    for (const char* name : {"1/a.txt", "2/a.txt", "3/a.txt"})
        Write(name, "aaa", noon);
    // The b.txt times differ, so 1/b.txt is the newest and comes first in its group in the default
    // newest-first order.
    Write("1/b.txt", "bbbb", noon.addSecs(30));
    Write("2/b.txt", "bbbb", noon.addSecs(10));
    Write("3/b.txt", "bbbb", noon.addSecs(20));
    TickDrive();
    Scan();
    ASSERT_EQ(form->CurrentPage(), Form::pgResults);
    EXPECT_EQ(Buttons(), QStringList({"Back", "Export", "Delete"}));
    EXPECT_EQ(form->abStatus->text(), "2 duplicate groups found where 6 Files are contained within.");

    // Headers: bold blue on F5F5F5; newest first by default.
    const QAbstractItemModel* model = form->DuplicatesListView->model();
    EXPECT_EQ(model->data(model->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    EXPECT_EQ(model->data(model->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xf5, 0xf5, 0xf5));
    EXPECT_TRUE(model->data(model->index(0, 0), Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(form->DuplicatesListView->isColumnHidden(rcResultFlag));
    const int newest = FirstFileRowOf(Folder() + "1/b.txt");
    // The newest file sits right after its group header.
    EXPECT_EQ(form->Results().Rows()[size_t(newest - 1)].Kind, rkGroupHeader);

    // Select all marks every file but the first, newest one of each group; a second click clears
    // every mark.
    form->cbSelectAllDel->click();
    EXPECT_EQ(FileMarks(), "-xx -xx");
    form->cbSelectAllDel->click();
    EXPECT_EQ(FileMarks(), "--- ---");

    // A click on a file row's mark toggles it; on a header's, marks the copies.
    ClickMark(newest);
    EXPECT_EQ(form->Results().Rows()[size_t(newest)].Selected, true);
    // Row 0 is a header, and clicking it marks the two copies of its group; with the earlier mark
    // that makes 3 whichever group comes first.
    ClickMark(0);
    EXPECT_EQ(FileMarks().count('x'), 3);

    // "File Size" twice: ascending (a new key), then descending; marks cleared.
    QHeaderView* header = form->DuplicatesListView->horizontalHeader();
    // Clicks 10 pixels into the column's header section, which sorts by that column.
    const auto clickColumn = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
    };
    clickColumn(rcFileSize);
    EXPECT_EQ(form->Results().Sort().Key, SortKey::Size);
    EXPECT_FALSE(form->Results().Sort().Descending);
    // Sorting clears all marks, and a second click on the same column reverses the order.
    EXPECT_EQ(FileMarks(), "--- ---");
    form->cbSelectAllDel->click();
    clickColumn(rcFileSize);
    EXPECT_TRUE(form->Results().Sort().Descending);
    EXPECT_EQ(FileMarks(), "--- ---");
}

TEST_F(DuplicatesWindowTest, DoubleClickOpensTheFolderExceptOnANameHeader)
{
    RecordedShell shell;
    Write("1/clip.avi", "x");
    Write("2/clip.avi", "x");
    TickDrive();
    Scan();
    ASSERT_EQ(form->CurrentPage(), Form::pgResults);
    form->DuplicatesListViewDblClick(0); // "clip.avi": no folder in the caption
    EXPECT_TRUE(shell.revealed.isEmpty());
    // Row 1 is a file row whose folder is revealed; which of the two folders depends on the sort.
    form->DuplicatesListViewDblClick(1);
    ASSERT_EQ(shell.revealed.size(), 1);
    EXPECT_TRUE(shell.revealed[0] == Folder("1") || shell.revealed[0] == Folder("2"));

    form->DuplicatesListView->setCurrentIndex(form->DuplicatesListView->model()->index(1, 0));
    form->Property1Click();
    // Property1Click and Showfile1Click act on the current row, set just above.
    form->Showfile1Click();
    EXPECT_EQ(shell.properties, QStringList({form->Results().FilePath(1)}));
    EXPECT_EQ(shell.opened, QStringList({form->Results().FilePath(1)}));
    QFile::remove(form->Results().FilePath(1));
    form->Property1Click(); // gone: nothing happens
    EXPECT_EQ(shell.properties.size(), 1);
}

TEST_F(DuplicatesWindowTest, DeletingWithNothingMarkedAsksThenComplains)
{
    Write("1/clip.avi", "x");
    Write("2/clip.avi", "x");
    TickDrive();
    Scan();
    // Yes confirms the move, then OK answers the complaint that no file is marked.
    ScriptedDialogs dialogs{mrYes, mrOK};
    Delete();
    ASSERT_EQ(dialogs.asked.size(), 2);
    EXPECT_TRUE(dialogs.asked[0].startsWith("The selected files will be moved to the recycle bin"));
    EXPECT_EQ(dialogs.asked[1], "Please select the items you want to remove first!");
    EXPECT_EQ(form->CurrentPage(), Form::pgResults);

    // No: nothing happens at all.
    ScriptedDialogs no{mrNo};
    // Even with marks set, No at the confirmation leaves the form idle on the results page.
    form->cbSelectAllDel->click();
    form->DeleteButtonClick();
    EXPECT_FALSE(form->Busy());
    EXPECT_EQ(form->CurrentPage(), Form::pgResults);
}

TEST_F(DuplicatesWindowTest, DeleteDirectlyFailsOnReadOnlyAndChangedFiles)
{
    form->rbScanFileBye->setChecked(true);
    // A leading dash and a line break in a name must not stop its deletion.
    const QString names[] = {"keep.txt", "-dash.txt", "line\nbreak.txt", "readonly.txt", "changed.txt"};
    QStringList paths;
    for (int i = 0; i < 5; ++i)
        paths << Write(QString("%1/").arg(i) + names[i], "same", noon.addSecs(-i));
    // Mode 0444 leaves readonly.txt without write permission, and the finish list expects its
    // deletion to fail.
    ASSERT_EQ(::chmod(QFile::encodeName(paths[3]).constData(), 0444), 0);
    TickDrive();
    Scan();
    ASSERT_EQ(form->CurrentPage(), Form::pgResults);
    Write("4/changed.txt", "SAME"); // same size, new time: not the file that was scanned
    form->cbSelectAllDel->click(); // all but the newest, keep.txt
    form->rbDeleteFile->setChecked(true);

    ScriptedDialogs dialogs{mrYes};
    Delete();
    EXPECT_TRUE(dialogs.asked[0].startsWith("The files will be deleted and only can be recoverd"));
    ASSERT_EQ(form->CurrentPage(), Form::pgFinish);
    EXPECT_EQ(Buttons(), QStringList({"Finish"}));
    // Maps each path to its status, so the check does not depend on row order; keep.txt is absent
    // because it was not marked.
    QMap<QString, QString> status;
    for (int i = 0; i < form->FinishListView->topLevelItemCount(); ++i)
        status[form->FinishListView->topLevelItem(i)->text(0)] = form->FinishListView->topLevelItem(i)->text(1);
    EXPECT_EQ(status, (QMap<QString, QString>{{paths[1], "Succeeded"}, {paths[2], "Succeeded"},
                                              {paths[3], "Failed"}, {paths[4], "Failed"}}));
    EXPECT_TRUE(QFile::exists(paths[0]));
    EXPECT_FALSE(QFile::exists(paths[1]));
    EXPECT_FALSE(QFile::exists(paths[2]));
    EXPECT_TRUE(QFile::exists(paths[3]));
    EXPECT_EQ(Read(paths[4]), "SAME");
    // 5 found, 4 selected, 2 deleted and 2 failed; the failures colour the last status line red.
    EXPECT_EQ(form->DelStatus1->text(), "5 files have been found. 4 files were selected for deletion.");
    EXPECT_EQ(form->DelStatus2->text(), "2 files have been deleted successfully.");
    EXPECT_EQ(form->DelStatus3->text(), "Fail to delete 2 files.");
    EXPECT_TRUE(form->DelStatus3->styleSheet().contains("red"));
}

TEST_F(DuplicatesWindowTest, NamesThatAreNotUtf8AreShownAndDeletedByTheirBytes)
{
    // "caf\xe9.avi" in Latin-1, in two folders.
    QList<QByteArray> paths;
    for (const char* folder : {"1/", "2/"}) {
        // PathBytes gives the folder as bytes and the name is appended as raw bytes, so the name
        // never passes through QString.
        const QByteArray path = PathBytes(Folder(folder)) + QByteArray("caf\xe9.avi");
        // POSIX open and write create the file by its bytes.
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "x", 1), 1);
        ::close(fd);
        paths << path;
    }
    TickDrive();
    Scan();
    ASSERT_EQ(form->CurrentPage(), Form::pgResults);
    const QString shown = form->DuplicatesListView->model()->index(0, 0).data().toString();
    // Only the readable start of the shown name is checked.
    EXPECT_TRUE(shown.startsWith("caf")) << shown.toStdString();
    form->cbSelectAllDel->click();
    form->rbDeleteFile->setChecked(true);
    ScriptedDialogs dialogs{mrYes};
    Delete();
    ASSERT_EQ(form->CurrentPage(), Form::pgFinish);
    EXPECT_EQ(form->FinishListView->topLevelItem(0)->text(1), "Succeeded");
    // Exactly one of the two files must remain after deletion.
    EXPECT_EQ(int(::access(paths[0].constData(), F_OK) == 0) + int(::access(paths[1].constData(), F_OK) == 0), 1);
}

TEST_F(DuplicatesWindowTest, RecycleBinMovesFilesIntoTheTrash)
{
    // The second file is 5 seconds older, so it is the one marked and moved.
    const QString first = Write("1/clip.avi", "x", noon);
    const QString second = Write("2/clip.avi", "x", noon.addSecs(-5));
    TickDrive();
    Scan();
    form->cbSelectAllDel->click();
    ScriptedDialogs dialogs{mrYes};
    Delete();
    ASSERT_EQ(form->CurrentPage(), Form::pgFinish);
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_FALSE(QFile::exists(second));
    // The trash lies under data in the test root, with the file kept under its own name in files/.
    const QString trash = env.Root() + "data/Trash/files/clip.avi";
    EXPECT_EQ(Read(trash), "x");
    EXPECT_FALSE(form->DelStatus3->styleSheet().contains("red"));
}

TEST_F(DuplicatesWindowTest, BackKeepsTheTicksAndResetsTheOptions)
{
    Write("1/clip.avi", "x");
    Write("2/clip.avi", "x");
    TickDrive();
    // The root is ticked too, to check that Back clears its tick while the drive's tick stays.
    Root()->setCheckState(0, Qt::Checked);
    // These options are changed before the scan; the checks after Back show that it resets some of
    // them and keeps cbZero and cbSystemFile.
    form->cbFileSize->setChecked(true);
    form->cbUserFileSize->setChecked(false);
    form->sedUserFileSize->setValue(7);
    form->cbZero->setChecked(true);
    form->cbSystemFile->setChecked(false);
    Scan();
    ASSERT_EQ(form->CurrentPage(), Form::pgResults);
    form->cbSelectAllDel->click();
    form->rbFilePulveriz->setChecked(true);

    form->BackButtonClick();
    EXPECT_EQ(form->CurrentPage(), Form::pgOptions);
    EXPECT_EQ(Buttons(), QStringList({"ScanNow"}));
    EXPECT_FALSE(form->panDriveDir->isHidden());
    EXPECT_EQ(Root()->checkState(0), Qt::Unchecked);
    EXPECT_EQ(Drive()->checkState(0), Qt::Checked);
    EXPECT_TRUE(form->rbScanFileName->isChecked());
    EXPECT_TRUE(form->rbVideoMovies->isChecked());
    EXPECT_FALSE(form->cbFileSize->isChecked());
    // Back puts 1024 back in the size field, replacing the 7 set before the scan.
    EXPECT_EQ(form->sedUserFileSize->value(), 1024);
    EXPECT_TRUE(form->cbZero->isChecked()); // kept
    EXPECT_FALSE(form->cbSystemFile->isChecked()); // kept
    EXPECT_TRUE(form->rbDeleteToRec->isChecked());
    EXPECT_FALSE(form->cbSelectAllDel->isChecked());
    EXPECT_TRUE(form->Results().Rows().empty());
    EXPECT_EQ(form->DelStatus2->text(), "0 files have been deleted successfully");

    // rbZero selects rbScanFileBye and clears cbZero.
    form->rbZero->click();
    EXPECT_TRUE(form->rbScanFileBye->isChecked());
    EXPECT_FALSE(form->cbZero->isChecked());
}

TEST_F(DuplicatesWindowTest, ExportWritesThePageThroughTheSaveDialog)
{
    Write("1/a&b<c.avi", "x");
    Write("2/a&b<c.avi", "x");
    TickDrive();
    Scan();
    QStringList proposed;
    QString answer;
    // The answerer records the proposed name and returns answer; the first call gets an empty
    // answer, which the form treats as cancel.
    SetSaveFileAnswerer([&](const QString& name) { proposed << name; return answer; });
    ScriptedDialogs dialogs{mrOK};
    QStringList titles;
    dialogs.onAsk = [&](const DialogRequest& request) { titles << request.title; };

    form->ExportButtonClick(); // cancelled
    EXPECT_TRUE(dialogs.asked.isEmpty());
    answer = Folder() + "list.html";
    form->ExportButtonClick();
    // Cleared so that no later call reaches this lambda, which refers to locals of this test.
    SetSaveFileAnswerer({});
    // The proposed name carries today's date as yyyyMMdd.
    EXPECT_EQ(proposed.value(0), "DuplicateFile_" + QDate::currentDate().toString("yyyyMMdd") + ".html");
    EXPECT_EQ(dialogs.asked, QStringList({"Data has been exported to " + answer}));
    EXPECT_EQ(titles, QStringList({"Twinsweep - Export"}));
    const QByteArray page = Read(answer);
    // The file name is written escaped, with & and < as HTML entities.
    EXPECT_TRUE(page.contains("a&amp;b&lt;c.avi"));
    EXPECT_TRUE(page.contains("<p><b>* Number of original files and duplicates:</b> 1 + 1<br>"));
}

TEST_F(DuplicatesWindowTest, StopEndsTheScanAndClosingHidesTheWindow)
{
    // 200 files of 20000 bytes in 10 folders give the scan enough work to still be running when
    // Stop is pressed.
    for (int i = 0; i < 200; ++i)
        Write(QString("d%1/f%2.avi").arg(i % 10).arg(i), QByteArray(20000, char(i)));
    TickDrive();
    form->show();
    QSignalSpy ended(form.get(), &Form::ScanEnded);
    form->ScanNowButtonClick();
    EXPECT_EQ(form->CurrentPage(), Form::pgProgress);
    EXPECT_EQ(Buttons(), QStringList({"Stop"}));
    // Stop must end the scan, after which the form leaves the progress page.
    form->StopButtonClick();
    ASSERT_TRUE(ended.count() > 0 || ended.wait(20000));
    EXPECT_NE(form->CurrentPage(), Form::pgProgress);

    form->close();
    EXPECT_TRUE(form->isHidden());
}

TEST_F(DuplicatesWindowTest, TheMainWindowOpensDuplicateFinders)
{
    // Opening a tool window needs a MainWindowLink, so one with empty overrides is passed.
    struct NoLink : MainWindowLink {
        bool ShowTaskDialog(QWidget*, TaskDialogRequest&) override { return false; }
        void AddConfirmedTasks(std::vector<std::unique_ptr<TvdwTaskItem>>) override {}
        void ShowMainWindow() override {}
        void OpenPlayer(const QString&) override {}
    } link;
    std::unique_ptr<QWidget> first(OpenToolWindowFor(ToolWindow::Duplicates, link, {}));
    std::unique_ptr<QWidget> second(OpenToolWindowFor(ToolWindow::Duplicates, link, {}));
    ASSERT_TRUE(qobject_cast<Form*>(first.get()));
    // Each call makes a new window rather than returning the first one.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->size(), QSize(705, 501));
    EXPECT_EQ(first->windowTitle(), "Kestrix Clipfolio");
}
