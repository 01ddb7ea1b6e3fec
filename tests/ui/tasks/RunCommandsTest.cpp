// Start, Stop, Skip and closing against the task runner.
#include "MainWindowFixture.h"

#include <QCheckBox>
#include <QSignalSpy>

// The two source files are never written, so each convert fails and the run logs two lines per
// task: a failure line and the converter's reason.
TEST_F(MainWindowTest, StartRunsTheListAndShowsStartAgainAtTheEnd)
{
    AddConvertTasks({"a.mpg", "b.mpg"});
    WatchColumn(tcState);
    bool stopShownDuringRun = false;
    // onFirstLogLine fires while the run is still in progress, so this samples the running layout;
    // after WaitForIdle the same buttons must have switched back.
    onFirstLogLine = [&] {
        stopShownDuringRun = window->StartButton()->isHidden() && !window->StopButton()->isHidden();
    };
    window->Start();
    ASSERT_TRUE(WaitForIdle());
    EXPECT_TRUE(stopShownDuringRun);
    EXPECT_FALSE(window->StartButton()->isHidden());
    EXPECT_TRUE(window->StopButton()->isHidden());
    EXPECT_TRUE(window->SkipButton()->isHidden());
    // changes holds each edit of the watched state column as "row: text", so this also proves that
    // row 1 ran before row 2.
    EXPECT_EQ(changes, QStringList({"1: Convert Failed", "2: Convert Failed"}));
    // Each failure line is followed by the converter's reason.
    EXPECT_EQ(log->Lines(), QStringList({"Converted video failed :a.mpg.avi",
                                         "Cannot open a.mpg: No such file or directory",
                                         "Converted video failed :b.mpg.avi",
                                         "Cannot open b.mpg: No such file or directory"}));
    // The shutdown box is left unticked, so the end of this run must not power off.
    EXPECT_EQ(shell.powerOffs, 0);
}

TEST_F(MainWindowTest, StartWithAnEmptyListDoesNothing)
{
    // With no tasks, Start creates no run, so Running stays false and the Start button stays
    // visible.
    window->Start();
    EXPECT_FALSE(window->Running());
    EXPECT_FALSE(window->StartButton()->isHidden());
}

TEST_F(MainWindowTest, StartingTwiceStartsOneRunner)
{
    AddConvertTasks({"a.mpg"});
    window->Start();
    TRunAllTaskThread* runner = window->Runner();
    ASSERT_NE(runner, nullptr);
    // A second Start while a runner exists must keep that same runner; the log count below
    // confirms the one task ran once (two lines, not four).
    window->Start();
    EXPECT_EQ(window->Runner(), runner);
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(log->Lines().size(), 2); // one failure line and its reason
}

TEST_F(MainWindowTest, OnlyFinishedTasksEndTheRunAtOnceAndShutDownWhenTicked)
{
    std::vector<std::unique_ptr<TvdwTaskItem>> tasks;
    // tsConverted marks the task as already done, so the runner has no work and the run ends at
    // once without any log lines.
    tasks.push_back(ConvertTask("done.mpg", tsConverted));
    AddTasks(std::move(tasks));
    window->Start();
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(shell.powerOffs, 0);

    // The same already-finished list is started again with the box ticked; even an immediate end
    // counts as an end of run, so one power-off is recorded.
    window->ShutDownBox()->setChecked(true);
    window->Start();
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(shell.powerOffs, 1);
    EXPECT_EQ(States(), QStringList({"Finished"}));
    EXPECT_TRUE(log->Lines().isEmpty());
}

TEST_F(MainWindowTest, SkipIsShownOnlyForTransfersAndConversions)
{
    AddConvertTasks({"a.mpg"});
    std::vector<std::pair<int32_t, bool>> shown;
    onFirstLogLine = [&] {
        // The runner waits on this thread, so its state changes run here.
        for (int32_t state : {tsAnalyzing, tsDownloading, tsDownloaded, tsConverting, tsLogining, tsLogined,
                              tsUploading, tsUploaded}) {
            // SetTaskState is called on this thread, so the window reacts before the next line and
            // each state's Skip visibility can be sampled in turn.
            window->Runner()->SetTaskState(state);
            shown.push_back({state, !window->SkipButton()->isHidden()});
        }
    };
    window->Start();
    ASSERT_TRUE(WaitForIdle());
    // Skip is shown only while downloading, converting or uploading; every other state hides it.
    EXPECT_EQ(shown, (std::vector<std::pair<int32_t, bool>>{{tsAnalyzing, false}, {tsDownloading, true},
                                                             {tsDownloaded, false}, {tsConverting, true},
                                                             {tsLogining, false}, {tsLogined, false},
                                                             {tsUploading, true}, {tsUploaded, false}}));
    // Once the run has ended, Skip stays hidden.
    EXPECT_TRUE(window->SkipButton()->isHidden());
}

TEST_F(MainWindowTest, SkipBreaksOnlyTheCurrentTask)
{
    AddConvertTasks({"a.mpg", "b.mpg"});
    // Skip during the first task marks only that task Break; the second task still runs and fails
    // in the normal way.
    onFirstLogLine = [&] { window->Skip(); };
    window->Start();
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(States(), QStringList({"Break", "Convert Failed"}));
}

TEST_F(MainWindowTest, StopBreaksEveryTaskAndStartWaitsForTheRunToEnd)
{
    AddConvertTasks({"a.mpg", "b.mpg", "c.mpg"});
    window->ShutDownBox()->setChecked(true);
    TRunAllTaskThread* runnerAfterRestart = nullptr;
    bool startShownAtOnce = false;
    onFirstLogLine = [&] {
        // Stop updates the buttons at once, before the runner has actually finished, so the layout
        // is already back to Start only.
        window->Stop();
        startShownAtOnce = !window->StartButton()->isHidden() && window->StopButton()->isHidden()
                           && window->SkipButton()->isHidden();
        TRunAllTaskThread* old = window->Runner();
        window->Start(); // the old run has not ended yet: refused
        // This is non-null only when the refused Start left the old runner in place.
        runnerAfterRestart = window->Runner() == old ? old : nullptr;
    };
    window->Start();
    ASSERT_TRUE(WaitForIdle());
    EXPECT_TRUE(startShownAtOnce);
    EXPECT_NE(runnerAfterRestart, nullptr);
    // Stop breaks the current task and every later one, so all three read Break and only the first
    // task's two log lines exist.
    EXPECT_EQ(States(), QStringList({"Break", "Break", "Break"}));
    EXPECT_EQ(log->Lines().size(), 2); // one failure line and its reason
    // With the box ticked, an end caused by Stop still powers off once.
    EXPECT_EQ(shell.powerOffs, 1); // every end of a run, also one ended by Stop
}

TEST_F(MainWindowTest, LeavingTheApplicationDuringARunEndsItWithoutShuttingDown)
{
    AddConvertTasks({"a.mpg", "b.mpg"});
    window->ShutDownBox()->setChecked(true);
    window->Start();
    // Destroying the window before the runner has begun must end the run without a power-off, even
    // though the box is ticked.
    window.reset(); // the runner is still waiting to announce its start
    EXPECT_EQ(shell.powerOffs, 0);
}

TEST_F(MainWindowTest, ListEditingIsRefusedDuringARun)
{
    AddConvertTasks({"a.mpg", "b.mpg"});
    // Two Yes answers are scripted so that any edit command that asked a question would be
    // recorded; the empty asked list shows that none of them did.
    ScriptedDialogs dialogs{mrYes, mrYes};
    onFirstLogLine = [&] {
        window->SelectRows(1, 2);
        window->DeleteTasks();
        window->ClearAllTasks();
        window->EditTask();
        window->ResetCurrentTask();
    };
    window->Start();
    ASSERT_TRUE(WaitForIdle());
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_EQ(Sources(), QStringList({"a.mpg", "b.mpg"}));
    // dialogModes counts task dialogs opened; only the one used to add the tasks appears, so
    // EditTask opened nothing.
    EXPECT_EQ(dialogModes.size(), 1u); // only the Convert that added the tasks
}

TEST_F(MainWindowTest, ClosingDuringARunAsksFirst)
{
    AddConvertTasks({"a.mpg"});
    window->show();
    QSignalSpy exits(window.get(), &TForm_BAT::ApplicationExit);
    // The first close gets No and is refused; the second gets Yes and closes. Both ask the same
    // question.
    ScriptedDialogs dialogs{mrNo, mrYes};
    double opacityDuringQuestion = 0;
    // The opacity is sampled while the question is shown; the window is dimmed to about 140/255 at
    // that point.
    dialogs.onAsk = [&](const DialogRequest&) { opacityDuringQuestion = window->windowOpacity(); };
    bool closedOnNo = true;
    bool closedOnYes = false;
    onFirstLogLine = [&] {
        closedOnNo = window->close();
        closedOnYes = window->close();
    };
    window->Start();
    ASSERT_TRUE(WaitForIdle());
    EXPECT_FALSE(closedOnNo);
    EXPECT_TRUE(closedOnYes);
    EXPECT_EQ(dialogs.asked, QStringList(2, "A task is in progress. \rAre you sure to close the application?"));
    EXPECT_NEAR(opacityDuringQuestion, 140 / 255.0, 0.01);
    // Only the accepted close emits ApplicationExit, and it does so exactly once.
    EXPECT_EQ(exits.count(), 1);
}

TEST_F(MainWindowTest, ClosingWithoutARunEndsAtOnce)
{
    window->show();
    QSignalSpy exits(window.get(), &TForm_BAT::ApplicationExit);
    // No answers are scripted, because closing without a run must not ask anything.
    ScriptedDialogs dialogs;
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_EQ(exits.count(), 1);
}
