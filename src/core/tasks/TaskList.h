#pragma once
#include "core/tasks/TaskGrid.h"
#include "core/tasks/TaskItem.h"

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// The queue of tasks, shared by the UI thread and the task runner. Every
// operation below takes the list lock; the lock is recursive so operations
// may build on each other. Never hold it while waiting on the UI thread.
class TaskList {
public:
    using Lock = std::unique_lock<std::recursive_mutex>;
    Lock Acquire() const { return Lock(mutex_); }

    // Call with the lock held (see Acquire).
    std::vector<std::unique_ptr<TvdwTaskItem>>& Items() { return items_; }
    const std::vector<std::unique_ptr<TvdwTaskItem>>& Items() const { return items_; }

    int Count() const
    {
        auto lock = Acquire();
        return int(items_.size());
    }

private:
    mutable std::recursive_mutex mutex_;
    std::vector<std::unique_ptr<TvdwTaskItem>> items_;
};

void InitTaskGrid(TaskGrid& grid);
int AddTask(TaskGrid& grid, TaskList& list, std::unique_ptr<TvdwTaskItem> task);
void DeleteTaskRow(TaskGrid& grid, TaskList& list, int row);
void ClearTasks(TaskGrid& grid, TaskList& list);
// The pointer stays valid until the task is deleted, which the main window
// refuses while a runner exists.
TvdwTaskItem* FindTaskByRow(const TaskList& list, int row);
TvdwTaskItem* NextReadyTask(const TaskList& list);
bool AnyTaskBusy(const TaskList& list);
void MoveTaskUp(TaskList& list, int row);
void MoveTaskDown(TaskList& list, int row);
void BreakAllTasks(TaskList& list);
// Releases what a task holds: stops its converter, disconnects its clients.
void DisposeTask(TvdwTaskItem& task);

// The cell texts of a task's row. Progress has no value where the row keeps
// the progress text it has (sign-in and failure states).
struct TaskRowTexts {
    QString Kind;
    QString Source;
    QString FileSize;
    QString Destination;
    QString State;
    std::optional<QString> Progress;
    bool operator==(const TaskRowTexts&) const = default;
};
TaskRowTexts TaskRowCells(const TvdwTaskItem& task);
void ShowTaskRow(TaskGrid& grid, const TvdwTaskItem& task);
void ShowAllTasks(TaskGrid& grid, const TaskList& list);
