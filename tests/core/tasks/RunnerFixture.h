#pragma once
#include "core/app/Log.h"
#include "core/app/UiInvoker.h"
#include "core/tasks/TaskList.h"
#include "core/tasks/TaskRunner.h"

#include "support/FakeSite.h"
#include "support/TempEnvironment.h"

#include <QCoreApplication>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <thread>

// A runner on a fake site, run the way the main window runs it: this test's
// thread is the UI thread, so every state change, row refresh and log line
// comes here as a blocking queued call, and the test acts (Skip, Stop, moves)
// from here while the run goes on.
class RunnerFixture : public TempEnvironmentTest {
protected:
    void SetUp() override
    {
        InitTaskGrid(grid);
        SetLogSink([this](const QString& line) { log << line; });
    }
    void TearDown() override
    {
        if (runner)
            Finish();
        SetLogSink({});
    }

    TvdwTaskItem* Add(std::unique_ptr<TvdwTaskItem> task)
    {
        const int row = AddTask(grid, list, std::move(task));
        return FindTaskByRow(list, row);
    }
    TvdwTaskItem* AddDownload(const QString& source, const QString& fileName)
    {
        auto task = NewTask();
        task->Kind = tkDownload;
        task->Source = source;
        task->DownloadFile = fileName.startsWith('/') ? fileName : dir.filePath(fileName);
        task->DownloadExt = task->TargetExt = ".flv";
        return Add(std::move(task));
    }
    QString GridState(const TvdwTaskItem* task) const { return grid.Cell(task->Row, tcState); }

    // Starts a run; events records the notifications in order ("start",
    // "begin SOURCE", "state N", "taskend", "end").
    void Start()
    {
        RunnerNotifications notifications{
            [this] { events << "start"; },
            [this] { events << "end"; },
            [this] { events << "begin " + runner->CurrentTask()->Source; },
            [this] { events << "taskend"; },
            [this](int32_t state) { events << "state " + QString::number(state); }};
        runner = StartRunner(grid, list, "", invoker, std::move(notifications));
    }
    // Serves the runner's calls until the run has ended.
    void Finish()
    {
        ASSERT_TRUE(SpinUntil([this] { return runner->Finished(); }));
        runner->Wait();
    }
    void Run()
    {
        Start();
        Finish();
    }
    // Serves the runner's calls until the condition holds; false after the
    // time-out.
    static bool SpinUntil(const std::function<bool()>& condition,
                          std::chrono::milliseconds timeout = std::chrono::seconds(30))
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    QTemporaryDir dir;
    FakeSite site;
    FakeSiteRouting routing{site};
    MemoryTaskGrid grid;
    TaskList list;
    QObject uiContext;
    QtUiInvoker invoker{&uiContext};
    std::unique_ptr<TRunAllTaskThread> runner;
    QStringList log;
    QStringList events;
};
