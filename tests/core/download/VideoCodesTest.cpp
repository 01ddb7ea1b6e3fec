/*
 * Tests the video code tables: lookups in both directions are exact and case-sensitive, unknown or
 * empty keys give "", and each table keeps a fixed size and order.
 */
#include "core/download/VideoCodes.h"

#include <gtest/gtest.h>

TEST(VideoCodes, LookupsAreExact)
{
    EXPECT_EQ(CodeByName(VideoCategoryTable, "Music"), "10");
    EXPECT_EQ(CodeByName(VideoCategoryTable, "music"), "");
    EXPECT_EQ(CodeByName(VideoCategoryTable, "All"), "");
    EXPECT_EQ(NameByCode(VideoCategoryTable, "1"), "Film & Animation");
    EXPECT_EQ(NameByCode(VideoCategoryTable, ""), "");
    EXPECT_EQ(CodeByName(VideoListTypeTable, "Most Viewed"), "mp");
    EXPECT_EQ(NameByCode(VideoTimeTable, "a"), "All Time");
}

TEST(VideoCodes, TablesKeepTheirOrder)
{
    EXPECT_EQ(VideoCategoryTable.size(), 15u);
    EXPECT_EQ(VideoListTypeTable.size(), 9u);
    EXPECT_EQ(VideoTimeTable.size(), 4u);
    // "Film & Animation" sits at position 4 but has code "1", so codes are not list positions.
    EXPECT_EQ(TableNames(VideoCategoryTable).at(4), "Film & Animation");
    EXPECT_EQ(TableNames(VideoTimeTable), QStringList({"Today", "This Week", "This Month", "All Time"}));
}
