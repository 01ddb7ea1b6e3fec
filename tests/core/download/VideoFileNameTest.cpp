/*
 * Tests how video titles and addresses become file names and how the extension is split off.
 */
#include "core/download/VideoFileName.h"

#include <gtest/gtest.h>

TEST(VideoFileName, TitlesBecomeOneFileName)
{
    const struct {
        const char* title;
        const char* id;
        const char* name;
    } cases[] = {
        {"a/b: c?", "X", "a_b__c_.flv"},
        {"", "X", "yt_X.flv"},
        {"  \t ", "X", "yt_X.flv"},
        {"  padded  ", "X", "padded.flv"},
        {"x|\"*<>\\\r\ny", "X", "x________y.flv"},
        {"..", "X", "...flv"},
        {"Größe été", "X", "Größe_été.flv"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TitleFileName(QString::fromUtf8(c.title), c.id), QString::fromUtf8(c.name)) << c.title;
}

TEST(VideoFileName, AddressesGiveTheirLastSegment)
{
    // The last path segment is the name. An empty segment or ".." gives "video", and the extension
    // includes its dot.
    EXPECT_EQ(AddressFileName("http://v.example/a/clip.wmv"), "clip.wmv");
    EXPECT_EQ(AddressFileName("http://v.example/a/"), "video");
    EXPECT_EQ(AddressFileName("http://v.example/.."), "video");
    EXPECT_EQ(FileNameExtension("clip.wmv"), ".wmv");
    EXPECT_EQ(FileNameExtension("clip"), "");
}
