/*
 * Checks the arithmetic that maps a grid's first visible row to a scroll position from 0 to 127,
 * and that position to a thumb offset within a track, and back again. Also checks which path
 * TaskDestination gives for a task and which path it offers to reveal.
 */
#include "core/tasks/GridScroll.h"
#include "core/tasks/TaskDestination.h"
#include "support/TempEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(GridScroll, PositionsAndThumbOffsets)
{
    EXPECT_EQ(GridScroll::Position(0, 0), -1);  // everything fits
    EXPECT_EQ(GridScroll::Position(0, 10), 0);
    EXPECT_EQ(GridScroll::Position(10, 10), 127);
    EXPECT_EQ(GridScroll::Position(1, 3), 42);  // 42.33 rounds down
    EXPECT_EQ(GridScroll::Position(2, 3), 85);  // 84.67 rounds up

    EXPECT_EQ(GridScroll::ThumbOffset(200, 34, -1), 0);
    // At position 127 the thumb sits at the track end, 200 - 34 = 166; position 64 gives 64 * 166
    // / 127 = 83.65.
    EXPECT_EQ(GridScroll::ThumbOffset(200, 34, 127), 166);
    EXPECT_EQ(GridScroll::ThumbOffset(200, 34, 64), 83); // 83.65 rounds down
    EXPECT_EQ(GridScroll::ThumbOffset(20, 34, 64), 0);   // track shorter than the thumb

    EXPECT_EQ(GridScroll::PositionFromOffset(166, 200, 34), 127);
    // Going back, 83 * 127 / 166 = 63.5 comes out as 63, so a round trip from 64 does not return
    // 64.
    EXPECT_EQ(GridScroll::PositionFromOffset(83, 200, 34), 63);
    EXPECT_EQ(GridScroll::ClampOffset(-5, 200, 34), 0);
    EXPECT_EQ(GridScroll::ClampOffset(500, 200, 34), 166);
    EXPECT_EQ(GridScroll::FirstFromPosition(127, 37), 37);
    EXPECT_EQ(GridScroll::FirstFromPosition(0, 37), 0);
}

TEST_F(TempEnvironmentTest, TaskDestinationFallsBackToTheFolder)
{
    TvdwTaskItem task;
    task.Kind = tkDownload | tkConvert;
    task.DownloadFile = env.Root() + "dl/video.flv";
    task.ConvertFile = env.Root() + "out.avi";
    EXPECT_EQ(TaskOutputPath(task), env.Root() + "out.avi");
    // The convert file does not exist yet, so the folder is offered instead, with the trailing
    // separator of env.Root() removed.
    EXPECT_EQ(DestinationToReveal(task), env.Root().chopped(1));
    QFile file(task.ConvertFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(DestinationToReveal(task), task.ConvertFile);

    TvdwTaskItem upload;
    upload.Kind = tkUpload;
    // For an upload the output is UploadParams.VideoFile, and DownloadFile plays no part.
    upload.DownloadFile = "ignored";
    upload.UploadParams.VideoFile = env.Root() + "up.avi";
    EXPECT_EQ(TaskOutputPath(upload), env.Root() + "up.avi");
    EXPECT_TRUE(DestinationToReveal(TvdwTaskItem()).isEmpty());
}
