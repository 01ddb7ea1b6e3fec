/*
 * Runs the task list on a thread of its own. Each pass picks the Ready task with the lowest row,
 * runs its download, conversion and upload steps, and then makes sure the task is neither Ready
 * nor busy. Redraws, log lines, state changes and notifications go to the UI thread through the
 * UiInvoker while the runner waits, which is why the lambdas capture locals by reference. Skip and
 * Stop run on the UI thread; they mark tasks Break and cancel their clients, and the runner's
 * steps see that and end.
 */
#include "core/tasks/TaskRunner.h"

#include "core/app/Log.h"
#include "core/download/ActiveFetches.h"
#include "core/tasks/TaskSteps.h"

#include <exception>

TRunAllTaskThread::TRunAllTaskThread(TaskGrid& grid, TaskList& list, QString libraryFolder, UiInvoker& invoker,
                                     RunnerNotifications notifications)
    : grid_(grid), list_(list), libraryFolder_(std::move(libraryFolder)), invoker_(invoker),
      notifications_(std::move(notifications))
{
    // thread_ is the last member declared, so every member Run uses is already built when the
    // thread starts.
    thread_ = std::thread([this] { Run(); });
}

TRunAllTaskThread::~TRunAllTaskThread()
{
    // Joining keeps this object alive for the thread's whole run.
    Wait();
}

void TRunAllTaskThread::Wait()
{
    // The joinable check lets Wait run before the destructor without a second join.
    if (thread_.joinable())
        thread_.join();
}

void TRunAllTaskThread::Notify(const std::function<void()>& notification)
{
    if (notification)
        invoker_.Invoke(notification);
}

void TRunAllTaskThread::SetTaskState(int32_t code)
{
    TvdwTaskItem* task = CurrentTask();
    if (!task)
        return;
    invoker_.Invoke([&] {
        // Break is never overwritten, so a step's later outcome cannot hide a Skip or Stop.
        if (task->State.load() != tsBreak)
            task->State = code;
        if (notifications_.OnStateChange)
            notifications_.OnStateChange(task->State.load());
    });
}

void TRunAllTaskThread::RefreshTaskRow()
{
    if (TvdwTaskItem* task = CurrentTask())
        invoker_.Invoke([&] { ShowTaskRow(grid_, *task); });
}

void TRunAllTaskThread::RefreshAllRows()
{
    invoker_.Invoke([&] { ShowAllTasks(grid_, list_); });
}

void TRunAllTaskThread::RunnerLog(const QString& text)
{
    invoker_.Invoke([&] { AddLogLine(text); });
}

void TRunAllTaskThread::RunSteps(TvdwTaskItem& task)
{
    if ((task.Kind & tkDownload) && !IsBroken(task))
        DownloadStep(*this, task);
    // Conversion is skipped after a failed download, and every step is skipped once the task is
    // Break.
    if (!IsFailed(task) && (task.Kind & tkConvert) && !IsBroken(task))
        ConversionStep(*this, task, libraryFolder_);
    if ((task.Kind & tkUpload) && !IsBroken(task))
        UploadStep(*this, task);
}

void TRunAllTaskThread::Run()
{
    Notify(notifications_.OnRunStart);
    {
        // The lock is released before RefreshAllRows, which waits on the UI thread.
        auto lock = list_.Acquire();
        for (auto& task : list_.Items())
            if (task->State.load() > 0 && !IsDone(*task))
                task->State = tsReady;
    }
    RefreshAllRows();
    // NextReadyTask is asked afresh on each pass, so rows moved during the run change which task
    // comes next.
    while (TvdwTaskItem* task = NextReadyTask(list_)) {
        currentTask_ = task;
        Notify(notifications_.OnTaskBegin);
        try {
            RunSteps(*task);
        } catch (const std::exception& e) {
            RunnerLog(QString("Task error: ") + e.what());
        } catch (...) {
            RunnerLog("Task error.");
        }
        // A step that ended early must not leave its task Ready or busy, or
        // the run would take it again or never end.
        if (task->State.load() == tsReady || IsBusy(*task)) {
            SetTaskState(tsFailed);
            RefreshAllRows();
        }
        Notify(notifications_.OnTaskEnd);
    }
    Notify(notifications_.OnRunEnd);
    // Set only after OnRunEnd has returned.
    finished_ = true;
}

std::unique_ptr<TRunAllTaskThread> StartRunner(TaskGrid& grid, TaskList& list, const QString& libraryFolder,
                                               UiInvoker& invoker, RunnerNotifications notifications)
{
    return std::make_unique<TRunAllTaskThread>(grid, list, libraryFolder, invoker, std::move(notifications));
}

void SkipCurrentTask(TRunAllTaskThread& runner, TaskList& list)
{
    auto lock = list.Acquire();
    TvdwTaskItem* task = runner.CurrentTask();
    // Break before anything is cut short: an aborted transfer that ended
    // first would otherwise record its failure, and Break would not replace it.
    if (task)
        BreakTask(*task);
    // Active fetches are aborted even when there is no current task.
    AbortActiveFetches();
    if (!task)
        return;
    for (const auto* ref : {&task->UploadConnection, &task->LoginConnection, &task->Converter})
        if (const auto object = LoadTaskReference(*ref))
            object->Cancel();
}

void StopRun(TRunAllTaskThread& runner, TaskList& list)
{
    BreakAllTasks(list);
    SkipCurrentTask(runner, list);
}
