// The task list commands: adding through the dialogs, Edit, Delete, Clear,
// Reset, moving rows, destinations and shredding.
#include "MainWindowFixture.h"

#include "core/app/Settings.h"

#include <QCheckBox>
#include <QFile>
#include <QTableWidget>

namespace {
// Table rows are 0-based and are shifted by one to match the 1-based numbering of SelectRows. For
// example, a selection of table rows 1..2 becomes {2, 3}.
std::vector<std::pair<int, int>> SelectedRanges(const QTableWidget* table)
{
    std::vector<std::pair<int, int>> ranges;
    for (const auto& range : table->selectedRanges())
        ranges.push_back({range.topRow() + 1, range.bottomRow() + 1});
    return ranges;
}
} // namespace

TEST_F(MainWindowTest, DownloadFillsThePreparedTaskAndAddsItOnlyWhenConfirmed)
{
    QString preparedFile;
    uint8_t preparedKind = 0;
    // The hook sees the task the window prepared before the dialog would show it.
    taskDialog = [&](TaskDialogRequest& request) {
        preparedFile = request.newTasks.at(0)->DownloadFile;
        preparedKind = request.newTasks.at(0)->Kind;
        request.newTasks.at(0)->Source = "http://www.youtube.com/watch?v=abc";
        // Returning false acts as a cancel, so the Source set above is discarded and no task is
        // added.
        return false;
    };
    window->Download();
    // With no default download path written, the prepared task points at the common videos folder.
    EXPECT_EQ(preparedFile, CommonVideosFolder());
    EXPECT_EQ(preparedKind, tkDownload);
    EXPECT_EQ(window->Tasks().Count(), 0);
    // The fixture samples the window's opacity at the moment the dialog opens. The window is
    // dimmed while the dialog is up and fully opaque again once it closes.
    EXPECT_NEAR(dialogOpacity, 140 / 255.0, 0.01);
    EXPECT_DOUBLE_EQ(window->windowOpacity(), 1.0);

    WriteDefaultDownloadPath(env.Root() + "videos/");
    taskDialog = [&](TaskDialogRequest& request) {
        preparedFile = request.newTasks.at(0)->DownloadFile;
        request.newTasks.at(0)->Source = "http://www.youtube.com/watch?v=abc";
        return true;
    };
    // Hiding the window first lets the last check prove that confirming the dialog shows it again.
    window->hide();
    window->Download();
    EXPECT_EQ(preparedFile, env.Root() + "videos/");
    EXPECT_EQ(Sources(), QStringList({"http://www.youtube.com/watch?v=abc"}));
    EXPECT_TRUE(window->isVisible()); // a confirmed dialog shows the window
}

TEST_F(MainWindowTest, UploadAddsEveryTaskInOrderAndEditChangesTheCurrentRow)
{
    taskDialog = [&](TaskDialogRequest& request) {
        EXPECT_EQ(request.mode, TaskDialogMode::Upload);
        for (const char* file : {"one.avi", "two.avi"}) {
            auto task = NewTask();
            task->Kind = tkUpload;
            task->UserName = "me";
            task->UploadParams.VideoFile = env.Root() + file;
            request.newTasks.push_back(std::move(task));
        }
        return true;
    };
    window->Upload();
    // The source column shows only the file name of the upload's video file, not its full path.
    EXPECT_EQ(Sources(), QStringList({"one.avi", "two.avi"}));

    taskDialog = [&](TaskDialogRequest& request) {
        EXPECT_EQ(request.mode, TaskDialogMode::Edit);
        request.task->UploadParams.VideoFile = env.Root() + "changed.avi";
        return true;
    };
    // Edit hands the hook the existing task of the current row, so changes made through
    // request.task alter that row in place.
    window->SelectRows(2, 2);
    window->EditTask();
    EXPECT_EQ(Sources(), QStringList({"one.avi", "changed.avi"}));
}

TEST_F(MainWindowTest, DeletingRowsTwoToFourDeletesBottomUp)
{
    AddConvertTasks({"A", "B", "C", "D", "E"});
    {
        // The cancel answer lives only in this scope. A single selected row gets the singular
        // wording, and no task is deleted.
        ScriptedDialogs dialogs{mrCancel};
        window->SelectRows(2, 2);
        window->DeleteTasks();
        EXPECT_EQ(dialogs.asked, QStringList({"Are You Sure To Delete The Task?"}));
        EXPECT_EQ(Sources().size(), 5);
    }
    ScriptedDialogs dialogs{mrYes};
    window->SelectRows(2, 4);
    window->DeleteTasks();
    // Several selected rows get the plural question.
    EXPECT_EQ(dialogs.asked, QStringList({"Are You Sure To Delete These Tasks?"}));
    // Top-down deletion would have hit C, E and nothing: the rows renumber.
    EXPECT_EQ(Sources(), QStringList({"A", "E"}));
    // The row numbers kept with the tasks follow the deletion, so E is now found at row 2.
    EXPECT_EQ(FindTaskByRow(window->Tasks(), 2)->Source, "E");
}

TEST_F(MainWindowTest, ClearAsksAndIsRefusedOnAnEmptyList)
{
    ScriptedDialogs dialogs{mrYes};
    window->ClearAllTasks();
    // On an empty list there is nothing to clear, so no question is asked.
    EXPECT_TRUE(dialogs.asked.isEmpty());
    AddConvertTasks({"A", "B"});
    window->ClearAllTasks();
    EXPECT_EQ(dialogs.asked, QStringList({"Are You Sure To Clear All Tasks?"}));
    EXPECT_EQ(window->Tasks().Count(), 0);
    // The grid keeps two rows after clearing, with the first task row left blank.
    EXPECT_EQ(window->Grid().RowCount(), 2);
    EXPECT_EQ(window->Grid().Cell(1, tcSource), "");
}

TEST_F(MainWindowTest, ResetMakesTheCurrentTaskReady)
{
    std::vector<std::unique_ptr<TvdwTaskItem>> tasks;
    tasks.push_back(ConvertTask("A", tsConvertFailed));
    AddTasks(std::move(tasks));
    window->SelectRows(1, 1);
    // The reset turns a failed conversion back to Ready.
    window->ResetCurrentTask();
    EXPECT_EQ(States(), QStringList({"Ready"}));
}

TEST_F(MainWindowTest, MovingKeepsTheSelectionOnTheMovedRows)
{
    AddConvertTasks({"A", "B", "C", "D", "E"});
    window->SelectRows(3, 4);
    // C and D move up one row, B drops below them, and the selection moves from rows 3..4 to rows
    // 2..3.
    window->MoveUp();
    EXPECT_EQ(Sources(), QStringList({"A", "C", "D", "B", "E"}));
    EXPECT_EQ(SelectedRanges(window->Table()), (std::vector<std::pair<int, int>>{{2, 3}}));

    window->SelectRows(1, 2);
    // The selected block contains row 1, so the whole block stays where it is.
    window->MoveUp(); // the first row cannot move up
    EXPECT_EQ(Sources(), QStringList({"A", "C", "D", "B", "E"}));

    // The selection is still rows 1..2 (A, C). Moving down places them at rows 2..3, D rises to
    // row 1, and the selection follows them.
    window->MoveDown();
    EXPECT_EQ(Sources(), QStringList({"D", "A", "C", "B", "E"}));
    EXPECT_EQ(SelectedRanges(window->Table()), (std::vector<std::pair<int, int>>{{2, 3}}));

    window->SelectRows(5, 5);
    window->MoveDown(); // the last row cannot move down
    EXPECT_EQ(Sources(), QStringList({"D", "A", "C", "B", "E"}));
}

TEST_F(MainWindowTest, DestinationCommandsUseTheFileOrFallBackToItsFolder)
{
    std::vector<std::unique_ptr<TvdwTaskItem>> tasks;
    auto task = ConvertTask(env.Root() + "in.mpg");
    task->ConvertFile = env.Root() + "out/video.avi";
    tasks.push_back(std::move(task));
    AddTasks(std::move(tasks));
    QStringList played;
    // The hook records player requests and returns no window.
    window->OpenToolWindow = [&](ToolWindow kind, const QString& file) -> QWidget* {
        if (kind == ToolWindow::Player)
            played << file;
        return nullptr;
    };
    window->SelectRows(1, 1);
    ScriptedDialogs dialogs{mrOK};
    window->OpenDestination();
    window->PlayDestination();
    // When the file is missing, Open reveals its folder without a trailing slash. Play shows the
    // path and the message joined by a carriage return and never opens the player.
    EXPECT_EQ(shell.revealed, QStringList({env.Root() + "out"}));
    EXPECT_EQ(dialogs.asked, QStringList({env.Root() + "out/video.avi\rVideo File Not Exists!"}));
    EXPECT_TRUE(played.isEmpty());

    QDir().mkpath(env.Root() + "out");
    QFile file(env.Root() + "out/video.avi");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    window->OpenDestination();
    window->PlayDestination();
    // Once the file exists, Open reveals the file itself and Play hands that same path to the
    // player.
    EXPECT_EQ(shell.revealed.last(), env.Root() + "out/video.avi");
    EXPECT_EQ(played, QStringList({env.Root() + "out/video.avi"}));
}

TEST_F(MainWindowTest, ToolWindowsOpenMovedByOneRandomOffset)
{
    QWidget* search = new QWidget;
    // The window frees itself when closed, so the test never deletes it.
    search->setAttribute(Qt::WA_DeleteOnClose);
    search->move(100, 100);
    std::vector<ToolWindow> opened;
    window->OpenToolWindow = [&](ToolWindow kind, const QString&) -> QWidget* {
        opened.push_back(kind);
        return kind == ToolWindow::Search ? search : nullptr;
    };
    window->findChild<TImageEx*>("btnSearchVideo")->Clicked(nullptr);
    EXPECT_TRUE(search->isVisible());
    // The returned window is moved by the same offset on both axes, from 0 up to 49 pixels.
    const QPoint moved = search->pos() - QPoint(100, 100);
    EXPECT_EQ(moved.x(), moved.y());
    EXPECT_GE(moved.x(), 0);
    EXPECT_LT(moved.x(), 50);
    search->close();

    for (const char* button : {"btnYoutubeManager", "btnCapture", "btnPlay", "btnDeleteDuplicates"})
        window->findChild<TImageEx*>(button)->Clicked(nullptr);
    // Each button opens its tool kind, and the kinds are recorded in click order.
    EXPECT_EQ(opened, (std::vector<ToolWindow>{ToolWindow::Search, ToolWindow::AccountManager, ToolWindow::Capture,
                                               ToolWindow::Player, ToolWindow::Duplicates}));
}

TEST_F(MainWindowTest, ShredFilesAsksOnceAndShredsEachChosenFileInOrder)
{
    window->ChooseFilesToShred = [](QWidget*) { return QStringList({"/one", "/two"}); };
    QStringList shredded;
    // The hook records each file together with the pass count it was given.
    window->ShredFile = [&](const QString& file, int passes) {
        shredded << file + " x" + QString::number(passes);
        return true;
    };
    {
        // A No answer after the single question shreds nothing.
        ScriptedDialogs dialogs{mrNo};
        window->ShredFiles();
        EXPECT_EQ(dialogs.asked, QStringList({"Are you sure to shred this file? This operation is not recovered!"}));
        EXPECT_TRUE(shredded.isEmpty());
    }
    ScriptedDialogs dialogs{mrYes};
    window->ShredFiles();
    // After a Yes, both chosen files are shredded in order with one pass each.
    EXPECT_EQ(shredded, QStringList({"/one x1", "/two x1"}));
}

TEST_F(MainWindowTest, StartupPanelOptionIsReadAtCreationAndWrittenOnClick)
{
    EXPECT_TRUE(window->StartupPanelBox()->isChecked()); // default flag 1
    window->StartupPanelBox()->click();
    // The click writes the new flag at once. A second window created afterwards reads it and
    // starts unchecked.
    EXPECT_EQ(ReadPopBoxShowFlag(), 0);
    TForm_BAT second(log.get());
    EXPECT_FALSE(second.StartupPanelBox()->isChecked());
    EXPECT_FALSE(window->ShutDownBox()->isChecked());
}
