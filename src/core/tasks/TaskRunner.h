#pragma once
#include "core/app/ManualResetEvent.h"
#include "core/app/UiInvoker.h"
#include "core/tasks/TaskGrid.h"
#include "core/tasks/TaskList.h"
#include "core/tasks/TaskStepHost.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// The five notifications of a run. Each runs on the UI thread (through the
// runner's UiInvoker) while the runner waits.
struct RunnerNotifications {
    std::function<void()> OnRunStart;
    std::function<void()> OnRunEnd;
    std::function<void()> OnTaskBegin;
    std::function<void()> OnTaskEnd;
    std::function<void(int32_t state)> OnStateChange;
};

// The worker that walks the task list once, from the Ready task highest in
// the grid to the last one. OnRunEnd is always its last act.
class TRunAllTaskThread final : public TaskStepHost {
public:
    TRunAllTaskThread(TaskGrid& grid, TaskList& list, QString libraryFolder, UiInvoker& invoker,
                      RunnerNotifications notifications);
    ~TRunAllTaskThread(); // waits for the run to end
    TRunAllTaskThread(const TRunAllTaskThread&) = delete;
    TRunAllTaskThread& operator=(const TRunAllTaskThread&) = delete;

    TvdwTaskItem* CurrentTask() const override { return currentTask_.load(); }
    ManualResetEvent& WakeEvent() override { return wakeEvent_; }
    bool Finished() const { return finished_.load(); }
    // Waits until the run has ended (OnRunEnd has returned).
    void Wait();

    // Runner operations used by the steps (runner thread only); each runs
    // on the UI thread while the runner waits.
    void SetTaskState(int32_t code) override;
    void RefreshTaskRow() override;
    void RefreshAllRows() override;
    void RunnerLog(const QString& text) override;

private:
    void Run();
    void RunSteps(TvdwTaskItem& task);
    void Notify(const std::function<void()>& notification);

    TaskGrid& grid_;
    TaskList& list_;
    QString libraryFolder_;
    UiInvoker& invoker_;
    RunnerNotifications notifications_;
    std::atomic<TvdwTaskItem*> currentTask_{nullptr};
    ManualResetEvent wakeEvent_;
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

// Creates the runner and starts its thread.
std::unique_ptr<TRunAllTaskThread> StartRunner(TaskGrid& grid, TaskList& list, const QString& libraryFolder,
                                               UiInvoker& invoker, RunnerNotifications notifications);

// Skip: breaks the current task, aborts the active fetches, disconnects the
// task's upload and sign-in clients and stops its converter. UI thread.
void SkipCurrentTask(TRunAllTaskThread& runner, TaskList& list);
// Stop: breaks every Ready or busy task, then Skip.
void StopRun(TRunAllTaskThread& runner, TaskList& list);
