/*
 * FillUploadTask turns an account and an upload parameter into an upload task, recording the video
 * file's size when the file exists.
 */
#include "core/tasks/TaskItem.h"
#include "core/tasks/UploadTask.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(UploadTask, TakesTheAccountTheRecordAndTheFileSize)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("clip.avi");
    ASSERT_TRUE(WriteTestFile(path, QByteArray(300, 'v')));
    RYoutubeUploadParameter p = DefaultUploadParameter();
    p.VideoFile = path;
    auto task = NewTask();
    FillUploadTask(*task, "me", "pw", p);
    EXPECT_EQ(task->Kind, tkUpload);
    EXPECT_EQ(task->FileSize.load(), 300);
    EXPECT_EQ(task->UserName, "me");
    EXPECT_EQ(task->UploadParams.VideoFile, path);

    p.VideoFile = dir.filePath("missing.avi");
    FillUploadTask(*task, "me", "pw", p);
    // Refilling with a missing file resets the size to zero rather than keeping the earlier 300.
    EXPECT_EQ(task->FileSize.load(), 0);
}
