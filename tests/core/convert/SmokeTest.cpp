/*
 * Checks that a test clip can be written to a fixed path under /tmp.
 */
#include "support/MediaClips.h"
#include <gtest/gtest.h>
#include <QTemporaryDir>
TEST(Smoke, Clip) { ASSERT_TRUE(MakeTestClip("/tmp/clip.mkv")); }
