/*
 * Drives the task runner over an in-memory grid holding convert tasks whose source file is absent,
 * so their step fails at once without network use. RunRecorder turns the runner's five
 * notification callbacks into a list of event strings. The tests compare that list to see which
 * tasks were begun and in what order. StartRunner is followed by Wait before the runner's state,
 * its current task or the grid is read.
 */
#include "core/tasks/TaskRunner.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
struct RunRecorder {
    std::vector<QString> events;
    RunnerNotifications Notifications()
    {
        // The callbacks push "start", "end", "begin", "taskend" and "state N" in that position
        // order; they capture this, so the recorder must outlive the runner's use of them.
        return {[this] { events.push_back("start"); }, [this] { events.push_back("end"); },
                [this] { events.push_back("begin"); }, [this] { events.push_back("taskend"); },
                [this](int32_t s) { events.push_back("state " + QString::number(s)); }};
    }
};

// A convert task of a missing file: its step fails at once, off the network.
TvdwTaskItem* AddConvert(TaskGrid& grid, TaskList& list, int32_t state)
{
    auto task = NewTask();
    task->Kind = tkConvert;
    task->Source = "missing.avi";
    task->State = state;
    // AddTask hands back a grid row, and the item is found again by that row because the owning
    // pointer has been moved into the list.
    const int row = AddTask(grid, list, std::move(task));
    return FindTaskByRow(list, row);
}
} // namespace

TEST(TaskRunner, OnlyFinishedTasksEndAtOnce)
{
    MemoryTaskGrid grid;
    InitTaskGrid(grid);
    TaskList list;
    AddConvert(grid, list, tsConverted);
    DirectUiInvoker invoker;
    RunRecorder recorder;
    auto runner = StartRunner(grid, list, "", invoker, recorder.Notifications());
    runner->Wait();
    EXPECT_TRUE(runner->Finished());
    EXPECT_EQ(runner->CurrentTask(), nullptr);
    // A task already converted gets no begin or task-end event: the runner goes straight from
    // start to end, and the task's grid row reads Finished.
    EXPECT_EQ(recorder.events, std::vector<QString>({"start", "end"}));
    EXPECT_EQ(grid.Cell(1, tcState), "Finished");
}

TEST(TaskRunner, BrokenAndFailedTasksRunAgainEachOnce)
{
    MemoryTaskGrid grid;
    InitTaskGrid(grid);
    TaskList list;
    TvdwTaskItem* broken = AddConvert(grid, list, tsBreak);
    TvdwTaskItem* failed = AddConvert(grid, list, tsConvertFailed);
    DirectUiInvoker invoker;
    RunRecorder recorder;
    auto runner = StartRunner(grid, list, "", invoker, recorder.Notifications());
    runner->Wait();
    EXPECT_EQ(recorder.events.front(), "start");
    EXPECT_EQ(recorder.events.back(), "end");
    EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "begin"), 2);
    // After both tasks are run again, the runner is left pointing at the later one, the failed
    // task.
    EXPECT_EQ(runner->CurrentTask(), failed);
    EXPECT_NE(broken->State, tsReady);
    EXPECT_NE(failed->State, tsReady);
}
