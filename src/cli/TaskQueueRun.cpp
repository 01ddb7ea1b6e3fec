/*
 * Runs a queue of tasks with the task runner while this thread only waits, then unlinks the
 * download and converted files of unfinished tasks, sparing the paths noted before the run. The
 * runner's start blocks on an event until its pointer is stored for the state-change reports, and
 * an interrupt watch stops the run on a signal. The file also reads a password line from standard
 * input.
 */
#include "cli/TaskQueueRun.h"

#include "cli/InterruptWatch.h"
#include "core/app/FileNameBytes.h"
#include "core/app/Log.h"
#include "core/app/ManualResetEvent.h"
#include "core/app/UiInvoker.h"
#include "core/tasks/TaskRunner.h"

#include <QSet>
#include <QTextStream>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool Exists(const QString& path)
{
    struct stat st {};
    // lstat is used, not stat, so a dangling symbolic link still counts as there; an empty path
    // never does.
    return !path.isEmpty() && ::lstat(PathBytes(path).constData(), &st) == 0;
}

// The download and converted files of the tasks that are there already.
QSet<QString> ExistingResults(const TaskList& list)
{
    QSet<QString> existing;
    auto lock = list.Acquire();
    for (const auto& task : list.Items())
        for (const QString& path : {task->DownloadFile, task->ConvertFile})
            if (Exists(path))
                existing.insert(path);
    return existing;
}

// Removes what unfinished tasks wrote; true when every task finished.
bool RemoveUnfinishedResults(const TaskList& list, const QSet<QString>& keep)
{
    bool allDone = true;
    auto lock = list.Acquire();
    for (const auto& task : list.Items()) {
        if (IsDone(*task))
            continue;
        allDone = false;
        for (const QString& path : {task->DownloadFile, task->ConvertFile}) {
            // A file that was there before the run is kept, even when it belongs to an unfinished
            // task.
            if (!Exists(path) || keep.contains(path))
                continue;
            if (::unlink(PathBytes(path).constData()) == 0)
                QTextStream(stderr) << "Removed the unfinished " << EscapedPath(path) << "\n";
        }
    }
    return allDone;
}
} // namespace

int RunTaskQueue(std::vector<std::unique_ptr<TvdwTaskItem>> tasks)
{
    MemoryTaskGrid grid;
    InitTaskGrid(grid);
    TaskList list;
    for (auto& task : tasks)
        AddTask(grid, list, std::move(task));
    const QSet<QString> existing = ExistingResults(list);

    // No windows: the runner's hand-overs run on its own thread, and this
    // thread only waits for the run to end.
    DirectUiInvoker invoker;
    SetLogSink([](const QString& line) { QTextStream(stdout) << line << "\n" << Qt::flush; });
    TRunAllTaskThread* running = nullptr;
    ManualResetEvent started; // the run waits until `running` is set
    RunnerNotifications notifications;
    // This blocks the runner's thread until started.Set below, so no state change is reported
    // before running holds the runner.
    notifications.OnRunStart = [&started] { started.Wait(); };
    notifications.OnStateChange = [&running](int32_t state) {
        if (const TvdwTaskItem* task = running ? running->CurrentTask() : nullptr)
            QTextStream(stderr) << task->Source << ": " << StateText(state) << "\n" << Qt::flush;
    };
    auto runner = StartRunner(grid, list, {}, invoker, std::move(notifications));
    running = runner.get();
    {
        // The watch is set up before the run is released, so a Ctrl-C at any point of the run
        // stops it.
        const InterruptWatch interrupt([&] { StopRun(*runner, list); });
        started.Set();
        runner->Wait();
        SetLogSink({});
        if (interrupt.Signal() != 0) {
            // After a signal the leftovers are still removed, but the exit status is the signal's,
            // not whether every task finished.
            RemoveUnfinishedResults(list, existing);
            return interrupt.ExitStatus();
        }
    }
    return RemoveUnfinishedResults(list, existing) ? kExitDone : kExitFailed;
}

CliOption PasswordStdinOption()
{
    return {"password-stdin", "",
            "Reads the password from the first line of standard input (it is never taken from the command line)."};
}

bool ReadPasswordFromStdin(QString& password)
{
    QTextStream in(stdin);
    QString line;
    // readLineInto drops the line end, and an empty first line still counts as a password.
    if (!in.readLineInto(&line))
        return false;
    password = line;
    return true;
}
