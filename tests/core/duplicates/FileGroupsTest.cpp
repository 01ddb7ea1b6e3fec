/*
 * Checks InFileGroup over a table of file names, each with its expected membership in the
 * documents, pictures, music, video and system groups.
 */
#include "core/duplicates/FileGroups.h"

#include <gtest/gtest.h>

TEST(FileGroups, Membership)
{
    // The cases show that matching ignores case and that only the last extension counts. Names
    // with no extension or a trailing dot match nothing, and a dot in a folder name is ignored. A
    // leading-dot name still uses its extension. MP4 is in both music and video. The lists hold
    // the spellings rft, tiif and mp+, but not rtf, tiff or flac.
    const struct { const char* name; bool documents, pictures, music, video, system; } cases[] = {
        {"Clip.MP4", false, false, true, true, false},
        {"archive.tar.gz", false, false, false, false, false},
        {"README", false, false, false, false, false},
        {"ends.with.", false, false, false, false, false},
        {"song.flac", false, false, false, false, false},
        {"DRIVER.SYS", false, false, false, false, true},
        {"letter.rft", true, false, false, false, false},
        {"letter.rtf", false, false, false, false, false},
        {"scan.tiif", false, true, false, false, false},
        {"scan.tiff", false, false, false, false, false},
        {"track.mp+", false, false, true, false, false},
        {"/movies.d/README", false, false, false, false, false},
        {"/home/u/.hidden.avi", false, false, false, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InFileGroup(fgDocuments, c.name), c.documents) << c.name;
        EXPECT_EQ(InFileGroup(fgPictures, c.name), c.pictures) << c.name;
        EXPECT_EQ(InFileGroup(fgMusic, c.name), c.music) << c.name;
        EXPECT_EQ(InFileGroup(fgVideo, c.name), c.video) << c.name;
        EXPECT_EQ(InFileGroup(fgSystem, c.name), c.system) << c.name;
    }
    // Group numbers 5 and -1 match nothing, even for a video name.
    EXPECT_FALSE(InFileGroup(5, "a.avi"));
    EXPECT_FALSE(InFileGroup(-1, "a.avi"));
}
