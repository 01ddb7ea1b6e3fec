/*
 * Checks `FormatFileSize`: up to 1023 it prints whole bytes, and beyond that it divides by powers
 * of 1024 (3000 → 2.93 KB).
 */
#include "core/app/FileSize.h"

#include <gtest/gtest.h>

TEST(FileSizeText, Units)
{
    const struct { int64_t bytes; const char* text; } cases[] = {
        {0, "0 Byte(s)"}, {512, "512 Byte(s)"}, {1023, "1023 Byte(s)"}, {1536, "1.50 KB"},
        {1048576, "1.00 MB"}, {3000, "2.93 KB"}, {int64_t(5) << 31, "10.00 GB"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatFileSize(c.bytes), c.text) << c.bytes;
}
