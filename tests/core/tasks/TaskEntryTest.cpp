/*
 * Checks the path text helpers and how an add-task entry becomes a task. FillTaskFromEntry sets
 * kind, files, extensions, account and output options. CheckTaskEntry reports the first problem
 * with an entry and creates a missing output folder, and TaskEntryMessage gives each problem's
 * text. Paths are built under a temporary root and the program folder.
 */
#include "core/app/DataFolder.h"
#include "core/app/PathText.h"
#include "core/tasks/TaskEntry.h"
#include "core/tasks/TaskItem.h"
#include "support/TempEnvironment.h"
#include "support/TestFiles.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(PathText, PartsExtensionsAndDoubledSeparators)
{
    // ChangeFileExt appends when the file name has no extension, ignoring a dot in the folder
    // name, and an empty extension strips only the last extension.
    EXPECT_EQ(FileNamePart("/a/b/c.flv"), "c.flv");
    EXPECT_EQ(FolderPart("/a/b/c.flv"), "/a/b/");
    EXPECT_EQ(ChangeFileExt("yt_x.flv", ".mp4"), "yt_x.mp4");
    EXPECT_EQ(ChangeFileExt("/v.d/name", ".mp3"), "/v.d/name.mp3");
    EXPECT_EQ(ChangeFileExt("name.tar.gz", ""), "name.tar");
    EXPECT_EQ(CollapseDoubledSeparators("/a//b////c/"), "/a/b/c/");
}

class TaskEntryTest : public TempEnvironmentTest {
protected:
    // The folder has a doubled separator and no trailing one, and the user name has surrounding
    // spaces, so the tests can check that both are tidied.
    TaskEntry YouTubeEntry()
    {
        TaskEntry e;
        e.Address = "http://www.youtube.com/watch?v=abc";
        e.AccountShown = true;
        e.UserName = "  alice ";
        e.Password = "pw";
        e.ConvertVideo = true;
        e.OutputExt = ".mp4";
        e.Folder = env.Root() + "out//videos";
        e.FileName = "yt_abc.mp4";
        e.DownloadExt = ".flv";
        e.Conversion.VideoCodec = "mpeg4";
        return e;
    }
};

TEST_F(TaskEntryTest, DownloadAndConvertKeepsTheDownloadInDlTemp)
{
    auto task = NewTask();
    FillTaskFromEntry(*task, YouTubeEntry(), true);
    EXPECT_EQ(task->Kind, tkDownload | tkConvert);
    EXPECT_EQ(task->Source, "http://www.youtube.com/watch?v=abc");
    // The converted file goes to the tidied output folder, while the download goes to DlTemp in
    // the program folder, named after the output file plus the download extension: yt_abc.mp4.flv.
    EXPECT_EQ(task->ConvertFile, env.Root() + "out/videos/yt_abc.mp4");
    EXPECT_EQ(task->DownloadFile, ProgramFolder() + "DlTemp/yt_abc.mp4.flv");
    EXPECT_EQ(task->TargetExt, ".mp4");
    EXPECT_EQ(task->OutputOptions.FileName, task->ConvertFile);
    EXPECT_EQ(task->OutputOptions.FileExt, ".mp4");
    EXPECT_EQ(task->OutputOptions.VideoCodec, "mpeg4");
    // The user name is trimmed of its spaces.
    EXPECT_EQ(task->UserName, "alice");
    EXPECT_EQ(task->Password, "pw");
    EXPECT_EQ(EntryOutputFolder(YouTubeEntry()), env.Root() + "out/videos/");
}

TEST_F(TaskEntryTest, DownloadOnlyAndGifAndHiddenAccount)
{
    TaskEntry e = YouTubeEntry();
    e.ConvertVideo = false;
    e.AccountShown = false;
    // An empty folder falls back to the program folder, and a hidden account clears the user name
    // left in the task from before.
    e.Folder.clear();
    e.FileName = "yt_abc.flv";
    auto task = NewTask();
    task->UserName = "old";
    FillTaskFromEntry(*task, e, true);
    EXPECT_EQ(task->Kind, tkDownload);
    EXPECT_EQ(task->DownloadFile, ProgramFolder() + "yt_abc.flv");
    EXPECT_EQ(task->TargetExt, ".flv");
    EXPECT_TRUE(task->UserName.isEmpty());
    EXPECT_EQ(EntryOutputFolder(e), ProgramFolder());

    e = YouTubeEntry();
    // A .gif output adds a pix_fmt=rgb24 line to the extra output options.
    e.OutputExt = ".gif";
    FillTaskFromEntry(*task, e, false);
    EXPECT_EQ(task->OutputOptions.ExtOptions, "\r\npix_fmt=rgb24");
}

TEST_F(TaskEntryTest, ConvertTaskTakesTheInputFileAndItsSize)
{
    const QString input = env.Root() + "in.avi";
    // The file holds 1234 bytes, so the test can check that the task takes its size from the file.
    ASSERT_TRUE(WriteTestFile(input, QByteArray(1234, 'x')));

    TaskEntry e;
    e.DownloadMode = false;
    e.InputFile = input;
    e.ConvertVideo = true;
    e.OutputExt = ".wmv";
    e.Folder = env.Root();
    e.FileName = "in.wmv";
    ASSERT_EQ(CheckTaskEntry(e), TaskEntryProblem::None);
    auto task = NewTask();
    FillTaskFromEntry(*task, e, true);
    // In convert mode the local file becomes the source and the size is read from it, while
    // DownloadExt still gets .flv.
    EXPECT_EQ(task->Kind, tkConvert);
    EXPECT_EQ(task->Source, input);
    EXPECT_EQ(task->FileSize.load(), 1234);
    EXPECT_EQ(task->ConvertFile, env.Root() + "in.wmv");
    EXPECT_EQ(task->DownloadExt, ".flv");
}

TEST_F(TaskEntryTest, ChecksComeInOrderAndCreateTheFolder)
{
    TaskEntry e = YouTubeEntry();
    e.Address = "   ";
    // A blank address is the first problem reported in download mode.
    EXPECT_EQ(CheckTaskEntry(e), TaskEntryProblem::NoAddress);
    EXPECT_EQ(TaskEntryMessage(TaskEntryProblem::NoAddress), "Please enter the URL of the video!");

    // Out of download mode the address no longer matters, but a missing input file does.
    e.DownloadMode = false;
    e.InputFile = env.Root() + "missing.avi";
    EXPECT_EQ(CheckTaskEntry(e), TaskEntryProblem::NoInputFile);
    EXPECT_EQ(TaskEntryMessage(TaskEntryProblem::NoInputFile), "Please enter the File Name of the local video!");

    e = YouTubeEntry();
    // A file name ending in a separator names no file.
    e.FileName = "sub/";
    EXPECT_EQ(CheckTaskEntry(e), TaskEntryProblem::NoFileName);

    e = YouTubeEntry();
    // A nonexistent folder three levels deep is created by the check itself.
    e.Folder = env.Root() + "new/deep/folder";
    EXPECT_EQ(CheckTaskEntry(e), TaskEntryProblem::None);
    EXPECT_TRUE(QDir(e.Folder).exists());

    ASSERT_TRUE(WriteTestFile(env.Root() + "afile", {}));
    // A regular file in the path makes the folder impossible to create.
    e.Folder = env.Root() + "afile/below";
    EXPECT_EQ(CheckTaskEntry(e), TaskEntryProblem::FolderNotCreated);
    EXPECT_EQ(TaskEntryMessage(TaskEntryProblem::FolderNotCreated),
              "Video output directory could not be created,please redesignate.");
}
