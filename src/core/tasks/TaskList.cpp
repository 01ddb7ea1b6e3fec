/*
 * Keeps the task list and its grid in step. Each task carries its own Row; row 0 holds the
 * headers, and row 1 stays even when no task is in it, so the grid never has fewer than two rows.
 * Adding and deleting change Row numbers under the list lock, then ShowAllTasks repaints every row
 * from task fields through TaskRowCells. NextReadyTask picks by Row, not by position in the
 * vector, so moving a row changes the order of the run. Operations nest (SwapRows calls
 * FindTaskByRow) and rely on the list lock being recursive.
 */
#include "core/tasks/TaskList.h"

#include "core/app/FileSize.h"
#include "core/download/VideoCodes.h"

#include <QFileInfo>

#include <algorithm>

namespace {
// Column titles, indexed by the TaskColumn value; the first column has an empty title.
const char* const kHeaders[TaskGrid::kColumns] = {
    "", "Source File/URL", "File Size", "Destination", "State", "Progress"};

void ClearRow(TaskGrid& grid, int row)
{
    for (int c = 0; c < TaskGrid::kColumns; ++c)
        grid.SetCell(row, TaskColumn(c), QString());
}

// Swaps only the Row numbers of the two tasks and does not redraw the grid. If either row has no
// task, nothing changes; moving row 1 up to row 0, the header row, is one such case.
void SwapRows(TaskList& list, int row, int neighbour)
{
    // The lock is held across both lookups so that neither task can be deleted or renumbered in
    // between; FindTaskByRow takes it again, which the recursive mutex allows.
    auto lock = list.Acquire();
    TvdwTaskItem* a = FindTaskByRow(list, row);
    TvdwTaskItem* b = FindTaskByRow(list, neighbour);
    if (!a || !b)
        return;
    a->Row = neighbour;
    b->Row = row;
}

// Percent done, truncated toward zero.
QString Percent(int64_t progress, int64_t max)
{
    // The division is done in double and the cast truncates: 512 of 2048 gives 25.0 and "25%", and
    // 2047 of 2048 gives 99.95 and "99%". ProgressText calls this only with max of 1 or more.
    return QString::number(int64_t(double(progress) / double(max) * 100.0)) + "%";
}

// The progress cell's text for the shown state; none where the row keeps the
// text it has.
std::optional<QString> ProgressText(int32_t shown, int64_t progress, int64_t max)
{
    switch (shown) {
    case tsDownloading:
        // With no known total (max below 1) the cell is blanked instead of dividing by zero.
        if (max < 1)
            return QString();
        return Percent(progress, max) + " (" + FormatFileSize(progress) + "/" + FormatFileSize(max) + ")";
    case tsConverting:
    case tsUploading:
        return max < 1 ? QString() : Percent(progress, max);
    case tsDownloaded:
    case tsConverted:
    case tsUploaded:
        return QStringLiteral("100%");
    case tsReady:
    case tsAnalyzing:
    case tsFinished:
    case tsBreak:
    case tsFailed:
        return QString();
    default:
        // Sign-in and failure states keep the progress text the row had.
        return std::nullopt;
    }
}
} // namespace

void InitTaskGrid(TaskGrid& grid)
{
    // Row 0 holds the headers and row 1 waits, empty, for the first task.
    grid.SetRowCount(2);
    for (int c = 0; c < TaskGrid::kColumns; ++c)
        grid.SetCell(0, TaskColumn(c), kHeaders[c]);
    ClearRow(grid, 1);
}

int AddTask(TaskGrid& grid, TaskList& list, std::unique_ptr<TvdwTaskItem> task)
{
    if (!task)
        return -1;
    auto lock = list.Acquire();
    // The first task takes the empty row 1 that InitTaskGrid left, and each later task appends a
    // row. Example: with tasks in rows 1 to 3 the grid has 4 rows; a fourth task grows it to 5 and
    // gets row 4.
    if (!list.Items().empty())
        grid.SetRowCount(grid.RowCount() + 1);
    task->Row = grid.RowCount() - 1;
    const int row = task->Row;
    list.Items().push_back(std::move(task));
    ShowAllTasks(grid, list);
    return row;
}

void DeleteTaskRow(TaskGrid& grid, TaskList& list, int row)
{
    auto lock = list.Acquire();
    // The grid loses its last row, not the deleted one; the renumbering below and the repaint
    // shift the remaining texts up. When only row 1 is left, it is cleared instead, so the grid
    // keeps two rows.
    if (grid.RowCount() > 2)
        grid.SetRowCount(grid.RowCount() - 1);
    else if (grid.RowCount() == 2)
        ClearRow(grid, 1);
    auto& items = list.Items();
    const auto it = std::find_if(items.begin(), items.end(), [row](const auto& t) { return t->Row == row; });
    if (it != items.end()) {
        // The converter and clients are cancelled before erase frees the task through its
        // unique_ptr.
        DisposeTask(**it);
        items.erase(it);
    }
    // Closes the gap: deleting row 2 when tasks sit in rows 1 to 3 moves the task in row 3 to row
    // 2, matching the shrunk grid.
    for (auto& t : items)
        if (t->Row > row)
            --t->Row;
    ShowAllTasks(grid, list);
}

void ClearTasks(TaskGrid& grid, TaskList& list)
{
    auto lock = list.Acquire();
    grid.SetRowCount(2);
    ClearRow(grid, 1);
    for (auto& t : list.Items())
        DisposeTask(*t);
    list.Items().clear();
}

TvdwTaskItem* FindTaskByRow(const TaskList& list, int row)
{
    auto lock = list.Acquire();
    for (const auto& t : list.Items())
        if (t->Row == row)
            return t.get();
    return nullptr;
}

TvdwTaskItem* NextReadyTask(const TaskList& list)
{
    auto lock = list.Acquire();
    TvdwTaskItem* best = nullptr;
    for (const auto& t : list.Items())
        if (t->State.load() == tsReady && (!best || t->Row < best->Row))
            best = t.get();
    return best;
}

bool AnyTaskBusy(const TaskList& list)
{
    auto lock = list.Acquire();
    return std::any_of(list.Items().begin(), list.Items().end(), [](const auto& t) { return IsBusy(*t); });
}

void MoveTaskUp(TaskList& list, int row)
{
    SwapRows(list, row, row - 1);
}

void MoveTaskDown(TaskList& list, int row)
{
    SwapRows(list, row, row + 1);
}

void BreakAllTasks(TaskList& list)
{
    auto lock = list.Acquire();
    for (auto& t : list.Items())
        BreakTask(*t);
}

void DisposeTask(TvdwTaskItem& task)
{
    // Each of the three references is cancelled if set, then cleared.
    for (auto* ref : {&task.Converter, &task.UploadConnection, &task.LoginConnection}) {
        if (const auto object = LoadTaskReference(*ref))
            object->Cancel();
        StoreTaskReference(*ref, nullptr);
    }
}

TaskRowTexts TaskRowCells(const TvdwTaskItem& task)
{
    TaskRowTexts cells;
    // Upload rows show the file name and "user | category | title". Other rows show the source and
    // "ext | file", where the convert file replaces the download file when both kinds are set.
    if (task.Kind & tkUpload) {
        cells.Source = QFileInfo(task.UploadParams.VideoFile).fileName();
        cells.Destination = task.UserName + " | " + NameByCode(VideoCategoryTable, task.UploadParams.Category)
                            + " | " + task.UploadParams.Title;
    } else {
        cells.Source = task.Source;
        QString destination;
        if (task.Kind & tkDownload)
            destination = task.DownloadFile;
        if (task.Kind & tkConvert)
            destination = task.ConvertFile;
        cells.Destination = task.TargetExt + " | " + destination;
    }
    const int64_t size = task.FileSize.load();
    cells.FileSize = size > 0 ? FormatFileSize(size) : QStringLiteral("Unknown");

    QString kind;
    // The kind letters are "D", "C" or "DC"; an upload kind replaces whatever was built with "U".
    if (task.Kind & tkDownload)
        kind = "D";
    if (task.Kind & tkConvert)
        kind += "C";
    if (task.Kind & tkUpload)
        kind = "U";
    cells.Kind = kind;

    // A done task is shown as Finished, whatever state it stores.
    const int32_t shown = IsDone(task) ? int32_t(tsFinished) : task.State.load();
    cells.State = StateText(shown);
    cells.Progress = ProgressText(shown, task.Progress.load(), task.ProgressMax.load());
    return cells;
}

void ShowTaskRow(TaskGrid& grid, const TvdwTaskItem& task)
{
    const TaskRowTexts cells = TaskRowCells(task);
    grid.SetCell(task.Row, tcKind, cells.Kind);
    grid.SetCell(task.Row, tcSource, cells.Source);
    grid.SetCell(task.Row, tcFileSize, cells.FileSize);
    grid.SetCell(task.Row, tcDestination, cells.Destination);
    grid.SetCell(task.Row, tcState, cells.State);
    // With no value, the progress cell keeps the text it has.
    if (cells.Progress)
        grid.SetCell(task.Row, tcProgress, *cells.Progress);
}

void ShowAllTasks(TaskGrid& grid, const TaskList& list)
{
    auto lock = list.Acquire();
    for (const auto& t : list.Items())
        ShowTaskRow(grid, *t);
}
