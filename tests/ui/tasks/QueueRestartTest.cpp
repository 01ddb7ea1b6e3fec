// The queue survives a restart of the main window; passwords never reach
// the saved file; a damaged queue file is kept aside.
#include "MainWindowFixture.h"

#include "core/tasks/TaskQueueFile.h"
#include "core/upload/AccountStore.h"

#include <QDir>
#include <QFile>

namespace {
// Source and video file are the same path; the grid shows only its file name.
std::unique_ptr<TvdwTaskItem> UploadTask(const QString& user, const QString& password)
{
    auto task = NewTask();
    task->Kind = tkUpload;
    task->Source = "/videos/holiday.avi";
    task->UserName = user;
    task->Password = password;
    task->UploadParams.Title = "Holiday";
    task->UploadParams.VideoFile = "/videos/holiday.avi";
    return task;
}
} // namespace

TEST_F(MainWindowTest, QueueInMixedStatesSurvivesARestartWithoutPasswords)
{
    // Only the first user has a saved account, holding an encoded password.
    SaveAccount("alice", EncodePassword("alice-secret", "alice"));
    // The queue is restored before tasks are added, as it would be when the window starts.
    window->RestoreQueue();
    std::vector<std::unique_ptr<TvdwTaskItem>> tasks;
    auto download = NewTask();
    // Kind is a set of flags, so a task can both download and convert.
    download->Kind = tkDownload | tkConvert;
    download->Source = "http://www.example.com/watch?v=abc";
    download->DownloadFile = "/videos/abc.flv";
    download->ConvertFile = "/videos/abc.mp4";
    download->OutputOptions.VideoBitrate = 768000;
    download->OutputOptions.FrameSize = "320x240";
    // The state is saved while the task is mid-download.
    download->State = tsDownloading;
    tasks.push_back(std::move(download));
    tasks.push_back(ConvertTask("/videos/a.mov", tsConvertFailed));
    tasks.push_back(UploadTask("alice", "alice-secret"));
    tasks.push_back(UploadTask("bob", "bob-secret"));
    AddTasks(std::move(tasks));
    // States and sources are captured before the restart so they can be compared after it.
    const QStringList states = States();
    const QStringList sources = Sources();
    EXPECT_EQ(sources.last(), "holiday.avi");
    window.reset(); // saves on the way out

    QFile saved(TaskQueuePath());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // The single substring check covers both users' passwords.
    EXPECT_FALSE(bytes.contains("secret"));

    window = std::make_unique<TForm_BAT>(log.get());
    window->RestoreQueue();
    EXPECT_EQ(Sources(), sources);
    // Apart from the first task, every state must come back unchanged.
    QStringList expected = states;
    expected[0] = "Break"; // it was downloading
    EXPECT_EQ(States(), expected);
    // Items are read only while the list's lock is held.
    auto lock = window->Tasks().Acquire();
    const auto& items = window->Tasks().Items();
    EXPECT_EQ(items[0]->Kind, tkDownload | tkConvert);
    EXPECT_EQ(items[0]->OutputOptions.VideoBitrate, 768000);
    EXPECT_EQ(items[0]->OutputOptions.FrameSize, "320x240");
    EXPECT_EQ(items[1]->State, tsConvertFailed);
    EXPECT_EQ(items[2]->UploadParams.Title, "Holiday");
    EXPECT_EQ(items[2]->Password, "alice-secret"); // from the saved account
    EXPECT_EQ(items[3]->Password, "");             // not saved: asked for at Start
}

// The task starts with an empty password, so Start has to ask for one.
TEST_F(MainWindowTest, StartAsksForPasswordsTheQueueDidNotKeep)
{
    std::vector<std::unique_ptr<TvdwTaskItem>> tasks;
    tasks.push_back(UploadTask("bob", ""));
    AddTasks(std::move(tasks));
    QStringList askedFor;
    window->AskPassword = [&](QWidget*, const QString& user, QString& password) {
        askedFor << user;
        password = "typed";
        return true;
    };
    // The sign-in meets a closed port here, never the real site.
    qputenv("CLIPFOLIO_CONNECT_TO", "::127.0.0.1:1");
    ScriptedDialogs dialogs;
    window->Start();
    // The question is asked within Start, once, for the only user.
    EXPECT_EQ(askedFor, QStringList({"bob"}));
    // The run is stopped and the test waits for the runner to be released before the variable is
    // unset and the task is read.
    window->Stop();
    WaitForIdle();
    qunsetenv("CLIPFOLIO_CONNECT_TO");
    auto lock = window->Tasks().Acquire();
    // The typed password stays on the task.
    EXPECT_EQ(window->Tasks().Items()[0]->Password, "typed");
}

TEST_F(MainWindowTest, DamagedOrNewerQueueFilesAreKeptAsideAndReported)
{
    // The first contents are JSON cut off mid-object; the second is a well-formed queue with a
    // version newer than the reader accepts.
    for (const QByteArray& contents : {QByteArray("{\"version\": 1, \"tasks\": [ {"),
                                       QByteArray("{\"version\": 99, \"tasks\": []}")}) {
        // The old window saves on destruction, so it is reset before the folder is wiped, leaving
        // only the written contents.
        window.reset();
        QDir(ProgramFolder()).removeRecursively();
        EnsureProgramFolderLayout();
        QFile file(TaskQueuePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        file.close();

        // A single OK answers the one report that restoring raises.
        ScriptedDialogs dialogs({mrOK});
        window = std::make_unique<TForm_BAT>(log.get());
        window->RestoreQueue();
        EXPECT_EQ(window->Tasks().Count(), 0);
        ASSERT_EQ(dialogs.asked.size(), 1);
        EXPECT_TRUE(dialogs.asked[0].contains("was kept as")) << dialogs.asked[0].toStdString();
        // The damaged file is kept under a "damaged-" suffix: exactly one such file exists, its
        // bytes match what was written, and the original queue file is gone.
        const QStringList aside = QDir(ProgramFolder()).entryList({"TaskQueue.json.damaged-*"});
        ASSERT_EQ(aside.size(), 1);
        QFile kept(ProgramFolder() + aside[0]);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), contents);
        EXPECT_FALSE(QFile::exists(TaskQueuePath()));
    }
}
