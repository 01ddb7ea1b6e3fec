// The main window's commands and the runner's notifications.
#include "ui/tasks/MainWindow.h"

#include "core/app/Log.h"
#include "core/app/Settings.h"
#include "core/tasks/TaskDestination.h"
#include "core/tasks/TaskQueueFile.h"
#include "ui/app/ImageEx.h"
#include "ui/app/LogWindow.h"
#include "ui/app/MessageBox.h"
#include "ui/app/ShellActions.h"
#include "ui/app/WindowSkin.h"
#include "ui/tasks/QtTaskGrid.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTimer>

TForm_BAT::~TForm_BAT()
{
    // The runner reaches this window through blocking calls on the UI
    // thread, so keep serving them until its run has ended.
    destroying_ = true;
    if (runner_) {
        StopRun(*runner_, tasks_);
        // OnRunEnd moves runner_ into retiring_, so the loop ends either when the runner reports
        // it has finished or once its end notification has been handled; each pass serves events
        // for up to 20 ms.
        while (runner_ && !runner_->Finished())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Both are released here because the queued reset posted by OnRunEnd is not delivered once
    // this window is gone.
    runner_.reset();
    retiring_.reset();
    // The queue is written immediately, and only after the run has stopped, so it holds whatever
    // state the stop left in the list.
    SaveQueue();
}

TaskGrid& TForm_BAT::Grid()
{
    return *grid_;
}

int TForm_BAT::CurrentRow() const
{
    // With no current row Qt gives -1, which maps to grid row 0, the header row.
    return QtTaskGrid::GridRow(table_->currentRow());
}

std::pair<int, int> TForm_BAT::SelectedRows() const
{
    const QList<QTableWidgetSelectionRange> ranges = table_->selectedRanges();
    // With no selection, the current row stands for both ends, so the callers still have a single
    // row to act on.
    if (ranges.isEmpty())
        return {CurrentRow(), CurrentRow()};
    // Only the first range is read, since the table allows one contiguous selection; e.g. table
    // rows 2..4 come back as grid rows 3..5.
    return {QtTaskGrid::GridRow(ranges.first().topRow()), QtTaskGrid::GridRow(ranges.first().bottomRow())};
}

void TForm_BAT::SelectRows(int first, int last)
{
    table_->clearSelection();
    // NoUpdate moves the current cell without touching the selection that the next call sets over
    // the columns tcKind through tcProgress.
    table_->setCurrentCell(QtTaskGrid::TableRow(first), tcKind, QItemSelectionModel::NoUpdate);
    table_->setRangeSelected(
        QTableWidgetSelectionRange(QtTaskGrid::TableRow(first), tcKind, QtTaskGrid::TableRow(last), tcProgress),
        true);
}

TvdwTaskItem* TForm_BAT::CurrentTask() const
{
    return FindTaskByRow(tasks_, CurrentRow());
}

bool TForm_BAT::EditingRefused() const
{
    // The list cannot be edited while a runner exists, or while any task is still busy after a
    // run.
    return runner_ || AnyTaskBusy(tasks_);
}

void TForm_BAT::ShowMainWindow()
{
    // Clearing the minimised flag restores a window that was minimised; show() brings back a
    // window that was hidden to the notification area.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TForm_BAT::RestoreQueue()
{
    LoadedTaskQueue loaded = LoadTaskQueue();
    for (auto& task : loaded.tasks)
        AddTask(*grid_, tasks_, std::move(task));
    // Saving is enabled only after the stored tasks are loaded, so until then QueueChanged and
    // SaveQueue do nothing.
    persistQueue_ = true;
    // Any tasks that were loaded are kept even when a problem is reported; the problem is logged
    // and shown once.
    if (!loaded.problem.isEmpty()) {
        AddLogLine(loaded.problem);
        ShowPlatformMessage(this, mtWarning, loaded.problem, mbOK);
    }
}

void TForm_BAT::AskMissingPasswords()
{
    if (!AskPassword)
        return;
    std::vector<TvdwTaskItem*> waiting;
    {
        // Candidates are gathered under the list lock, and the lock is released before any
        // question is asked, so it is never held while a dialog is open.
        auto lock = tasks_.Acquire();
        for (const auto& task : tasks_.Items())
            if ((task->Kind & tkUpload) && task->State == tsReady && !task->UserName.isEmpty() &&
                task->Password.isEmpty())
                waiting.push_back(task.get());
    }
    // No run is going on, so the tasks stay while the question is up.
    for (TvdwTaskItem* task : waiting) {
        QString password;
        // A cancelled prompt leaves the password empty, and the task goes into the run without
        // one.
        if (AskPassword(this, task->UserName, password))
            task->Password = password;
    }
}

void TForm_BAT::QueueChanged()
{
    // A running timer is not restarted, so a burst of changes leads to one save when the first
    // wait ends.
    if (persistQueue_ && !queueSave_->isActive())
        queueSave_->start();
}

void TForm_BAT::SaveQueue()
{
    queueSave_->stop();
    // A failed save is only logged; the pending timer has already been stopped, so nothing retries
    // until the next change.
    if (persistQueue_ && !SaveTaskQueue(tasks_))
        AddLogLine("The task queue could not be saved to " + TaskQueuePath());
}

void TForm_BAT::Minimise()
{
    // The window hides only where a notification area exists to bring it back from; otherwise it
    // is minimised to the task bar.
    if (HasNotificationArea && HasNotificationArea())
        hide();
    else
        showMinimized();
}

bool TForm_BAT::RunTaskDialog(TaskDialogRequest& request)
{
    if (!OpenTaskDialog)
        return false;
    // The skin stays dimmed while the dialog is open.
    const bool confirmed = skin_->WhileDimmed([&] { return OpenTaskDialog(this, request); });
    // An edit changes request.task in place, so only the other modes add tasks; AddConfirmedTasks
    // then shows the main window.
    if (confirmed && request.mode != TaskDialogMode::Edit)
        AddConfirmedTasks(std::move(request.newTasks));
    return confirmed;
}

bool TForm_BAT::ShowTaskDialog(QWidget* opener, TaskDialogRequest& request)
{
    if (!OpenTaskDialog)
        return false;
    // Opened over the calling tool window, without dimming the main window's skin.
    const bool confirmed = OpenTaskDialog(opener, request);
    if (confirmed && request.mode != TaskDialogMode::Edit)
        AddConfirmedTasks(std::move(request.newTasks));
    return confirmed;
}

void TForm_BAT::AddConfirmedTasks(std::vector<std::unique_ptr<TvdwTaskItem>> tasks)
{
    for (auto& task : tasks)
        AddTask(*grid_, tasks_, std::move(task));
    ShowMainWindow();
}

void TForm_BAT::OpenPlayer(const QString& file)
{
    OpenTool(ToolWindow::Player, file);
}

void TForm_BAT::Download()
{
    TaskDialogRequest request;
    request.mode = TaskDialogMode::Download;
    auto task = NewTask();
    // The prepared task starts with the default download folder for the dialog to fill in;
    // ShowTaskDialogForRequest refuses a Download request that has no task.
    task->DownloadFile = ReadDefaultDownloadPath(CommonVideosFolder());
    task->Kind = tkDownload;
    request.newTasks.push_back(std::move(task));
    RunTaskDialog(request);
}

void TForm_BAT::Convert()
{
    TaskDialogRequest request;
    request.mode = TaskDialogMode::Convert;
    RunTaskDialog(request);
}

void TForm_BAT::Upload()
{
    TaskDialogRequest request;
    request.mode = TaskDialogMode::Upload;
    RunTaskDialog(request);
}

void TForm_BAT::EditTask()
{
    if (EditingRefused())
        return;
    TvdwTaskItem* task = CurrentTask();
    if (!task)
        return;
    TaskDialogRequest request;
    request.mode = TaskDialogMode::Edit;
    request.task = task;
    // The row is redrawn and a save is scheduled even when the dialog was cancelled.
    RunTaskDialog(request);
    ShowTaskRow(*grid_, *task);
    // Option changes show nowhere in the grid.
    QueueChanged();
}

void TForm_BAT::DeleteTasks()
{
    if (EditingRefused() || !CurrentTask())
        return;
    const auto [top, bottom] = SelectedRows();
    const QString question =
        top == bottom ? "Are You Sure To Delete The Task?" : "Are You Sure To Delete These Tasks?";
    if (ShowPlatformMessage(this, mtConfirmation, question, mbYes | mbCancel) != mrYes)
        return;
    // Rows are deleted from the bottom up so that each deletion leaves the rows still to go where
    // they were; e.g. top 2 and bottom 4 delete rows 4, 3 and then 2.
    for (int row = bottom; row >= top; --row)
        DeleteTaskRow(*grid_, tasks_, row);
}

void TForm_BAT::ClearAllTasks()
{
    if (EditingRefused() || tasks_.Count() == 0)
        return;
    if (ShowPlatformMessage(this, mtConfirmation, "Are You Sure To Clear All Tasks?", mbYes | mbCancel) == mrYes)
        ClearTasks(*grid_, tasks_);
}

void TForm_BAT::ResetCurrentTask()
{
    if (EditingRefused())
        return;
    if (TvdwTaskItem* task = CurrentTask()) {
        ResetTask(*task);
        ShowTaskRow(*grid_, *task);
    }
}

void TForm_BAT::MoveUp()
{
    const auto [top, bottom] = SelectedRows();
    // A top below 2 is the first task row, which is already at the top, or 0 for the header row
    // with no task chosen; nothing moves in either case.
    if (top < 2)
        return;
    for (int row = top; row <= bottom; ++row)
        MoveTaskUp(tasks_, row);
    // The selection is shifted to follow the moved block before the grid is redrawn from the list.
    SelectRows(top - 1, bottom - 1);
    ShowAllTasks(*grid_, tasks_);
}

void TForm_BAT::MoveDown()
{
    const auto [top, bottom] = SelectedRows();
    // Nothing moves when no task row is chosen or when the block already ends at the last row.
    if (top < 1 || bottom >= grid_->RowCount() - 1)
        return;
    for (int row = bottom; row >= top; --row)
        MoveTaskDown(tasks_, row);
    SelectRows(top + 1, bottom + 1);
    ShowAllTasks(*grid_, tasks_);
}

void TForm_BAT::Start()
{
    if (EditingRefused() || tasks_.Count() == 0)
        return;
    // Passwords are asked while nothing is running, since EditingRefused has just shown that no
    // run or busy task exists.
    AskMissingPasswords();
    RunnerNotifications notifications;
    notifications.OnRunStart = [this] { OnRunStart(); };
    notifications.OnRunEnd = [this] { OnRunEnd(); };
    // Task begin needs no change in the window; state changes drive the Skip button instead.
    notifications.OnTaskBegin = [] {};
    notifications.OnTaskEnd = [this] { OnTaskEnd(); };
    notifications.OnStateChange = [this](int32_t state) { OnStateChange(state); };
    // The source argument is left empty.
    runner_ = StartRunner(*grid_, tasks_, QString(), invoker_, std::move(notifications));
}

void TForm_BAT::Stop()
{
    if (!runner_)
        return;
    // The grid and buttons show the stopped state at once; runner_ is still held and is released
    // by OnRunEnd.
    StopRun(*runner_, tasks_);
    ShowAllTasks(*grid_, tasks_);
    ShowIdle();
}

void TForm_BAT::Skip()
{
    // Skipping is offered only while the runner has a task in hand.
    if (runner_ && runner_->CurrentTask())
        SkipCurrentTask(*runner_, tasks_);
}

void TForm_BAT::OpenDestination()
{
    const TvdwTaskItem* task = CurrentTask();
    if (!task)
        return;
    const QString path = DestinationToReveal(*task);
    // An empty path means the task has nothing to reveal, and then nothing happens.
    if (!path.isEmpty())
        ShowInFileManager(path);
}

void TForm_BAT::PlayDestination()
{
    const TvdwTaskItem* task = CurrentTask();
    if (!task)
        return;
    const QString path = TaskOutputPath(*task);
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(path)) {
        // The message shows the path and the notice separated by a carriage return.
        ShowPlatformMessage(this, mtError, path + "\rVideo File Not Exists!", mbOK);
        return;
    }
    OpenTool(ToolWindow::Player, path);
}

void TForm_BAT::OpenTool(ToolWindow window, const QString& file)
{
    if (!OpenToolWindow)
        return;
    // Capture runs modally and returns nothing to place, so it is opened under the dimmed skin.
    if (window == ToolWindow::Capture) {
        skin_->WhileDimmed([&] { return OpenToolWindow(window, file); });
        return;
    }
    if (QWidget* opened = OpenToolWindow(window, file)) {
        // Other tool windows are shifted by the same random 0..49 pixels on both axes, so that
        // windows opened one after another do not sit exactly on top of each other.
        const int offset = QRandomGenerator::global()->bounded(50);
        opened->move(opened->pos() + QPoint(offset, offset));
        opened->show();
    }
}

void TForm_BAT::ShowLog()
{
    if (log_) {
        log_->show();
        log_->raise();
    }
}

void TForm_BAT::ShredFiles()
{
    // Without a shredder nothing is offered, rather than asking in vain.
    if (!ShredFile)
        return;
    const QStringList files = ChooseFilesToShred
                                  ? ChooseFilesToShred(this)
                                  : QFileDialog::getOpenFileNames(this, QString(), QString(), "All Files (*)");
    if (files.isEmpty())
        return;
    // One confirmation covers all the chosen files.
    const int answer = skin_->WhileDimmed([] {
        return ShowMessageBox("Are you sure to shred this file? This operation is not recovered!", mtConfirmation,
                              mbYes | mbNo, 0);
    });
    if (answer != mrYes)
        return;
    for (const QString& file : files)
        ShredFile(file, 1);
}

void TForm_BAT::ShowIdle()
{
    stop_->hide();
    skip_->hide();
    start_->show();
}

void TForm_BAT::OnRunStart()
{
    start_->hide();
    stop_->show();
    skip_->show();
}

void TForm_BAT::OnRunEnd()
{
    ShowIdle();
    // The runner is kept alive in retiring_ so that it is not destroyed inside its own
    // notification; the queued reset releases it after this call returns, and runner_ becoming
    // null also ends the destructor's wait.
    retiring_ = std::move(runner_);
    QMetaObject::invokeMethod(this, [this] { retiring_.reset(); }, Qt::QueuedConnection);
    // The power-off happens only when shut down is ticked, the window is not being destroyed, and
    // the platform provides a power-off action.
    if (shutDown_->isChecked() && !destroying_ && ShellActions().PowerOff)
        ShellActions().PowerOff();
}

void TForm_BAT::OnTaskEnd()
{
    skip_->hide();
}

void TForm_BAT::OnStateChange(int32_t state)
{
    // Skip is visible only while a task is downloading, converting or uploading.
    skip_->setVisible(state == tsDownloading || state == tsConverting || state == tsUploading);
    // The skinned controls are repainted so that the button changes show at once.
    skin_->RepaintChildren();
}

void TForm_BAT::closeEvent(QCloseEvent* event)
{
    // A run is in progress while Start is hidden.
    if (start_->isHidden()) {
        const int answer = skin_->WhileDimmed([] {
            return ShowMessageBox("A task is in progress. \rAre you sure to close the application?", mtConfirmation,
                                  mbYes | mbNo, 0);
        });
        if (answer != mrYes) {
            event->ignore();
            return;
        }
    }
    event->accept();
    // Accepting the close also signals that the application should exit.
    emit ApplicationExit();
}
