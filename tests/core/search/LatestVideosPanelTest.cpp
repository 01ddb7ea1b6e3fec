#include "core/search/LatestVideosPanel.h"

#include <gtest/gtest.h>

TEST(LatestVideosPanelTest, ThumbnailIsRetriedFiveTimesAtMost)
{
    // Rows: never arrives, arrived, arrives after the second round.
    QList<int> tries = {0, kThumbnailArrived, 0};
    QList<QList<int>> rounds;
    for (int round = 0; round < 8; ++round) {
        rounds << ThumbnailRetryRound(tries);
        if (round == 1)
            tries[2] = kThumbnailArrived;
    }
    EXPECT_EQ(rounds[0], QList<int>({0, 2}));
    EXPECT_EQ(rounds[1], QList<int>({0, 2}));
    for (int round = 2; round < 5; ++round)
        EXPECT_EQ(rounds[round], QList<int>({0})) << round;
    EXPECT_TRUE(rounds[5].isEmpty());
    EXPECT_EQ(tries, QList<int>({5, kThumbnailArrived, kThumbnailArrived}));
}

TEST(LatestVideosPanelTest, PanelRestsAbout64PixelsAboveTheBottom)
{
    const PanelPlacement tall = PlacePanel(0, 1024, 680);
    EXPECT_EQ(tall.Height, 896);
    EXPECT_EQ(tall.StartTop, 1024);
    EXPECT_EQ(tall.RestTop, 64);
    // The line is at 64 again, but 1080 - 64 is no multiple of the step:
    // the panel stops at the first step above it.
    EXPECT_EQ(PlacePanel(0, 1080, 680).RestTop, 60);
    // A screen too small for the panel's least height: it stops at the first
    // step at or above the line, up to 4 pixels higher.
    const PanelPlacement small = PlacePanel(0, 600, 680);
    EXPECT_EQ(small.Height, 680);
    EXPECT_LE(small.RestTop, 600 - 680 - 64);
    EXPECT_GT(small.RestTop, 600 - 680 - 64 - kSlideStep);
    EXPECT_EQ((small.StartTop - small.RestTop) % kSlideStep, 0);
    EXPECT_EQ(PlacePanel(100, 1024, 680).RestTop, 164);
}
