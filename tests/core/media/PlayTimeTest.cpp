/*
 * Checks that millisecond positions and lengths are shown as hh:mm:ss. Negative values show as
 * zero, fractions of a second are cut off and hours wrap every 24.
 */
#include "core/media/PlayTime.h"

#include <gtest/gtest.h>

TEST(PlayTime, ShowsPositionAndLengthAsTimesOfDay)
{
    struct Case {
        int64_t position;
        int64_t length;
        const char* shown;
    };
    const Case cases[] = {
        {0, 0, "00:00:00 / 00:00:00"},
        {-40, -1, "00:00:00 / 00:00:00"},              // nothing known yet
        {999, 5'400'000, "00:00:00 / 01:30:00"},       // seconds are cut, not rounded
        {3'723'000, 36'000'000, "01:02:03 / 10:00:00"},
        {0, 25 * 3'600'000LL + 61'000, "00:00:00 / 01:01:01"}, // a day or more wraps round
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatPlayTime(c.position, c.length), c.shown) << c.position << " " << c.length;
}

TEST(PlayTime, CaptureTimeOfOneHourTwoMinutesThreeSeconds)
{
    // 3723000 ms = 3723 s = 1 h 2 min 3 s.
    EXPECT_EQ(FormatTimeOfDay(3'723'000), "01:02:03");
    EXPECT_EQ(FormatTimeOfDay(0), "00:00:00");
}
