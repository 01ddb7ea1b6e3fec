#include "cli/TaskQueueRun.h"

#include "core/app/Log.h"
#include "core/app/ManualResetEvent.h"
#include "core/app/UiInvoker.h"
#include "core/tasks/TaskRunner.h"

#include <QTextStream>

#include <cstdio>

int RunTaskQueue(std::vector<std::unique_ptr<TvdwTaskItem>> tasks)
{
    MemoryTaskGrid grid;
    InitTaskGrid(grid);
    TaskList list;
    for (auto& task : tasks)
        AddTask(grid, list, std::move(task));

    // No windows: the runner's hand-overs run on its own thread, and this
    // thread only waits for the run to end.
    DirectUiInvoker invoker;
    SetLogSink([](const QString& line) { QTextStream(stdout) << line << "\n" << Qt::flush; });
    TRunAllTaskThread* running = nullptr;
    ManualResetEvent started; // the run waits until `running` is set
    RunnerNotifications notifications;
    notifications.OnRunStart = [&started] { started.Wait(); };
    notifications.OnStateChange = [&running](int32_t state) {
        if (const TvdwTaskItem* task = running ? running->CurrentTask() : nullptr)
            QTextStream(stderr) << task->Source << ": " << StateText(state) << "\n" << Qt::flush;
    };
    auto runner = StartRunner(grid, list, {}, invoker, std::move(notifications));
    running = runner.get();
    started.Set();
    runner->Wait();
    SetLogSink({});

    auto lock = list.Acquire();
    for (const auto& task : list.Items())
        if (!IsDone(*task))
            return 1;
    return 0;
}

bool ReadPasswordFromStdin(QString& password)
{
    QTextStream in(stdin);
    QString line;
    if (!in.readLineInto(&line))
        return false;
    password = line;
    return true;
}
