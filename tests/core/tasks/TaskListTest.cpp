/*
 * Checks task states and the task list with its grid. It covers state texts and the busy, done and
 * failed predicates, breaking and resetting tasks, and adding, deleting, clearing and moving rows.
 * It also covers choosing the next ready task and the texts in each row's cells. The grid keeps a
 * header in row 0 and at least one data row, so tasks occupy rows from 1 and an empty list still
 * has two grid rows.
 */
#include "core/tasks/TaskList.h"

#include <gtest/gtest.h>

namespace {
// Download and convert paths are built from the source, so the destination cell shows which one a
// row uses.
std::unique_ptr<TvdwTaskItem> MakeTask(uint8_t kind, const QString& source, int32_t state = tsReady)
{
    auto task = NewTask();
    task->Kind = kind;
    task->Source = source;
    task->State = state;
    task->DownloadFile = "/dl/" + source;
    task->ConvertFile = "/out/" + source;
    task->TargetExt = ".flv";
    return task;
}

class TaskListTest : public ::testing::Test {
protected:
    void SetUp() override { InitTaskGrid(grid); }
    TvdwTaskItem* Add(uint8_t kind, const QString& source, int32_t state = tsReady)
    {
        const int row = AddTask(grid, list, MakeTask(kind, source, state));
        return FindTaskByRow(list, row);
    }
    // Starts at row 1 to skip the header.
    QStringList Column(TaskColumn column) const
    {
        QStringList cells;
        for (int r = 1; r < grid.RowCount(); ++r)
            cells.append(grid.Cell(r, column));
        return cells;
    }

    MemoryTaskGrid grid;
    TaskList list;
};

// Counts Cancel calls so a test can see that deleting a row cancels the task's login connection.
struct CountingCancel : Cancellable {
    int* count;
    explicit CountingCancel(int* c) : count(c) {}
    void Cancel() override { ++*count; }
};
} // namespace

TEST(TaskStates, TextsAndPredicates)
{
    EXPECT_EQ(StateText(302), "Convert Failed");
    // A number outside the known states reads Invalid.
    EXPECT_EQ(StateText(42), "Invalid");
    // Busy and done depend on the kind: Downloaded finishes a download-only task but leaves a
    // download-and-convert task busy. Break counts as none of the three.
    const struct { uint8_t kind; int32_t state; bool busy, done, failed; } cases[] = {
        {tkDownload, tsDownloaded, false, true, false},
        {tkDownload | tkConvert, tsDownloaded, true, false, false},
        {tkConvert, tsConverted, false, true, false},
        {tkUpload, tsLogined, true, false, false},
        {tkUpload, tsUploaded, false, true, false},
        {tkDownload, tsDownloadFailed, false, false, true},
        {tkDownload, tsBreak, false, false, false},
        {tkDownload, 305, false, false, false},
    };
    for (const auto& c : cases) {
        auto t = MakeTask(c.kind, "x", c.state);
        EXPECT_EQ(IsBusy(*t), c.busy) << c.state;
        EXPECT_EQ(IsDone(*t), c.done) << c.state;
        EXPECT_EQ(IsFailed(*t), c.failed) << c.state;
    }
}

TEST(TaskStates, BreakAndReset)
{
    // Breaking changes only Ready and Downloading here; Failed, Converted and Break keep their
    // state. Resetting returns every case to Ready.
    const struct { int32_t before, afterBreak, afterReset; } cases[] = {
        {tsReady, tsBreak, tsReady},       {tsDownloading, tsBreak, tsReady},
        {tsFailed, tsFailed, tsReady},     {tsConverted, tsConverted, tsReady},
        {tsBreak, tsBreak, tsReady},
    };
    for (const auto& c : cases) {
        auto t = MakeTask(tkDownload | tkConvert, "x", c.before);
        BreakTask(*t);
        EXPECT_EQ(t->State, c.afterBreak) << c.before;
        // The state is restored first so that ResetTask acts on the original state, not the broken
        // one.
        t->State = c.before;
        ResetTask(*t);
        EXPECT_EQ(t->State, c.afterReset) << c.before;
    }
}

TEST_F(TaskListTest, AddingGrowsTheGridFromTheSecondTask)
{
    // A null task is refused with -1, and the grid already has the header and one empty row.
    EXPECT_EQ(AddTask(grid, list, nullptr), -1);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cell(0, tcSource), "Source File/URL");
    Add(tkDownload, "a");
    // The first task fills the empty row, so only the second adds a row.
    EXPECT_EQ(grid.RowCount(), 2);
    Add(tkDownload, "b");
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(Column(tcSource), QStringList({"a", "b"}));
}

TEST_F(TaskListTest, DeletingRenumbersAndRedraws)
{
    for (const char* s : {"a", "b", "c", "d"})
        Add(tkDownload, s);
    int cancels = 0;
    // Deleting row 2 cancels its connection once and moves c and d up a row each, so d is now row
    // 3.
    FindTaskByRow(list, 2)->LoginConnection = std::make_shared<CountingCancel>(&cancels);
    DeleteTaskRow(grid, list, 2);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(Column(tcSource), QStringList({"a", "c", "d"}));
    EXPECT_EQ(FindTaskByRow(list, 3)->Source, "d");

    ClearTasks(grid, list);
    EXPECT_EQ(list.Count(), 0);
    // Clearing the list and deleting its last task both leave the header plus one blank row.
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cell(1, tcSource), "");

    Add(tkDownload, "only");
    DeleteTaskRow(grid, list, 1);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cell(1, tcSource), "");
}

TEST_F(TaskListTest, MovingAndRunOrder)
{
    for (const char* s : {"a", "b", "c"})
        Add(tkDownload, s);
    // Moving the top row up and the bottom row down change nothing; moving row 3 up then gives a,
    // c, b.
    MoveTaskUp(list, 1);
    MoveTaskDown(list, 3);
    EXPECT_EQ(FindTaskByRow(list, 1)->Source, "a");
    MoveTaskUp(list, 3);
    EXPECT_EQ(FindTaskByRow(list, 2)->Source, "c");
    EXPECT_EQ(NextReadyTask(list)->Source, "a");
    // NextReadyTask takes the first Ready task in row order, so failing a moves the choice to c.
    FindTaskByRow(list, 1)->State = tsFailed;
    EXPECT_EQ(NextReadyTask(list)->Source, "c");
    EXPECT_FALSE(AnyTaskBusy(list));
    FindTaskByRow(list, 3)->State = tsAnalyzing;
    EXPECT_TRUE(AnyTaskBusy(list));
    // BreakAllTasks breaks both the ready task c and the analyzing task b, leaving nothing ready,
    // but a keeps Failed.
    BreakAllTasks(list);
    EXPECT_EQ(NextReadyTask(list), nullptr);
    EXPECT_EQ(FindTaskByRow(list, 1)->State, tsFailed);
    EXPECT_EQ(FindTaskByRow(list, 3)->State, tsBreak);
}

TEST_F(TaskListTest, CellTexts)
{
    struct Case {
        uint8_t kind;
        int32_t state;
        int64_t size, progress, max;
        TaskRowTexts cells;
    };
    // Sizes are shown in KB of 1024 bytes with two decimals: 6000 bytes is 5.86 KB, and 3000 of
    // 6000 is 50% (2.93 KB/5.86 KB). A size of 0 shows Unknown, and a progress maximum of 0 shows
    // no progress. The destination is the target extension plus the download file for
    // download-only tasks, and the convert file otherwise. Finished tasks show no progress, while
    // a downloaded task that still converts shows Downloaded at 100%.
    const Case cases[] = {
        {tkDownload, tsDownloading, 6000, 3000, 6000,
         {"D", "s", "5.86 KB", ".flv | /dl/s", "Downloading", "50% (2.93 KB/5.86 KB)"}},
        {tkDownload, tsDownloading, 0, 10, 0, {"D", "s", "Unknown", ".flv | /dl/s", "Downloading", ""}},
        {tkDownload, tsDownloaded, 10, 0, 0, {"D", "s", "10 Byte(s)", ".flv | /dl/s", "Finished", ""}},
        {tkDownload | tkConvert, tsDownloaded, 10, 0, 0,
         {"DC", "s", "10 Byte(s)", ".flv | /out/s", "Downloaded", "100%"}},
        {tkConvert, tsConverting, 10, 33, 100, {"C", "s", "10 Byte(s)", ".flv | /out/s", "Converting", "33%"}},
        {tkConvert, tsConverted, 10, 100, 100, {"C", "s", "10 Byte(s)", ".flv | /out/s", "Finished", ""}},
        {tkDownload, tsFailed, 0, 0, 0, {"D", "s", "Unknown", ".flv | /dl/s", "Failed", ""}},
        {tkDownload, tsDownloadFailed, 0, 5, 10, {"D", "s", "Unknown", ".flv | /dl/s", "Download Failed", {}}},
    };
    for (const Case& c : cases) {
        auto t = MakeTask(c.kind, "s", c.state);
        t->FileSize = c.size;
        t->Progress = c.progress;
        t->ProgressMax = c.max;
        EXPECT_EQ(TaskRowCells(*t), c.cells) << c.state;
    }
}

TEST_F(TaskListTest, FailureAndSignInStatesKeepTheProgressText)
{
    TvdwTaskItem* t = Add(tkDownload, "s", tsDownloading);
    t->Progress = 1024;
    t->ProgressMax = 2048;
    ShowTaskRow(grid, *t);
    EXPECT_EQ(grid.Cell(1, tcProgress), "50% (1.00 KB/2.00 KB)");
    // Failure and sign-in states change only the state cell; the transfer's progress text stays as
    // it was.
    for (int32_t state : {tsDownloadFailed, tsLogining, tsLoginFailed}) {
        t->State = state;
        ShowTaskRow(grid, *t);
        EXPECT_EQ(grid.Cell(1, tcState), StateText(state));
        EXPECT_EQ(grid.Cell(1, tcProgress), "50% (1.00 KB/2.00 KB)");
    }
}

TEST_F(TaskListTest, UploadRows)
{
    auto t = MakeTask(tkUpload, "");
    t->UserName = "alice";
    t->UploadParams.VideoFile = "/videos/holiday.avi";
    t->UploadParams.Category = "10";
    t->UploadParams.Title = "My title";
    t->State = tsUploading;
    t->Progress = 1;
    t->ProgressMax = 3;
    // An upload row shows the video's file name and Unknown size. Its destination is the user,
    // category name and title, and its progress counts steps without sizes: 1 of 3 is 33%.
    // Category 10 shows as Music.
    EXPECT_EQ(TaskRowCells(*t),
              TaskRowTexts({"U", "holiday.avi", "Unknown", "alice | Music | My title", "Uploading", "33%"}));
    t->UploadParams.Category.clear();
    // With no category, the middle field stays empty between the separators.
    EXPECT_EQ(TaskRowCells(*t).Destination, "alice |  | My title");
}
