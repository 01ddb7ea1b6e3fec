/*
 * Checks how CheckVideoAddress judges an address. Watch pages of three video sites give a file
 * name made of a site prefix and the video id, an .flv download extension and a verdict naming the
 * site. Other addresses are judged by the extension of their last path part.
 */
#include "core/download/AddressCheck.h"

#include <gtest/gtest.h>

TEST(AddressCheck, SitePagesProposeTheirPrefixAndFlv)
{
    // Only the first site's page turns on the account fields.
    struct Case {
        const char* address;
        const char* name;
        const char* verdict;
        bool account;
    } cases[] = {
        {"http://www.youtube.com/watch?v=AbC_12", "yt_AbC_12.flv", "This video file is from YouTube", true},
        {"http://video.google.com/videoplay?docid=12345", "gl_12345.flv", "This video file is from google", false},
        {"http://video.yahoo.com/watch/111/222", "yh_222.flv", "This video file is from yahoo", false},
    };
    for (const Case& c : cases) {
        const AddressCheck check = CheckVideoAddress(c.address);
        EXPECT_EQ(check.FileName, c.name) << c.address;
        EXPECT_EQ(check.Verdict, c.verdict);
        EXPECT_EQ(check.ShowAccount, c.account);
        EXPECT_TRUE(check.ConvertEnabled);
        EXPECT_EQ(check.DownloadExt, ".flv");
    }
}

TEST(AddressCheck, DirectFileAddressesAreJudgedByTheirExtension)
{
    // DownloadExt is lowered to .avi, while the file name keeps its capital letters.
    AddressCheck check = CheckVideoAddress("http://example.org/clips/Holiday.AVI");
    EXPECT_EQ(check.FileName, "Holiday.AVI");
    EXPECT_EQ(check.DownloadExt, ".avi");
    EXPECT_TRUE(check.ConvertEnabled);
    EXPECT_EQ(check.Verdict, "This video file is from other site");

    // An extension that is not a video one keeps the file name but turns conversion off.
    check = CheckVideoAddress("http://example.org/readme.txt");
    EXPECT_EQ(check.FileName, "readme.txt");
    EXPECT_FALSE(check.ConvertEnabled);
    EXPECT_EQ(check.Verdict, "Please specify a correct video URL");

    // With no last path part there is no name or extension, and the verdict is a placeholder.
    check = CheckVideoAddress("http://example.org/");
    EXPECT_TRUE(check.FileName.isEmpty());
    EXPECT_TRUE(check.DownloadExt.isEmpty());
    EXPECT_FALSE(check.ConvertEnabled);
    EXPECT_EQ(check.Verdict, "...");
}
