#pragma once
#include "core/tasks/TaskStepHost.h"

#include <QStringList>

#include <functional>
#include <mutex>
#include <vector>

// A TaskStepHost for running one step in a test: applies states the way the
// runner does (Break is never overwritten) and records states and log lines.
// Calls may come from the step's thread and from a converter's worker.
class RecordingStepHost final : public TaskStepHost {
public:
    explicit RecordingStepHost(TvdwTaskItem& task) : task_(task) {}

    void SetTaskState(int32_t code) override
    {
        if (task_.State.load() != tsBreak)
            task_.State = code;
        {
            std::lock_guard lock(mutex_);
            states_.push_back(code);
        }
        if (OnState)
            OnState(code);
    }
    void RefreshTaskRow() override {}
    void RefreshAllRows() override {}
    void RunnerLog(const QString& text) override
    {
        std::lock_guard lock(mutex_);
        log_ << text;
    }
    ManualResetEvent& WakeEvent() override { return wake_; }
    TvdwTaskItem* CurrentTask() const override { return &task_; }

    QStringList Log() const
    {
        std::lock_guard lock(mutex_);
        return log_;
    }
    std::vector<int32_t> States() const
    {
        std::lock_guard lock(mutex_);
        return states_;
    }
    // Called after every SetTaskState, on the caller's thread.
    std::function<void(int32_t code)> OnState;

private:
    TvdwTaskItem& task_;
    ManualResetEvent wake_;
    mutable std::mutex mutex_;
    QStringList log_;
    std::vector<int32_t> states_;
};
