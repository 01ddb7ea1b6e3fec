/*
 * Checks how NewSearchResultTask turns a search result row and a target folder into a download
 * task, and that a YouTube row without a video id gives no task.
 */
#include "core/tasks/SearchResultTask.h"

#include <gtest/gtest.h>

namespace {
// Fills only the four fields the cases vary; every other field keeps its default.
TVideoSearchResult Row(const QString& sitetype, const QString& vid, const QString& title, const QString& fileurl)
{
    TVideoSearchResult row;
    row.sitetype = sitetype;
    row.vid = vid;
    row.Title = title;
    row.fileurl = fileurl;
    return row;
}
} // namespace

TEST(SearchResultTaskTest, ProposesTheDestinationOfEachSite)
{
    // In the title, '/', ':', space and '?' each become '_', and a blank title falls back to yt_
    // plus the id. A folder without a trailing slash gets one, and other sites take the file name
    // and extension from the address.
    const struct {
        TVideoSearchResult row;
        QString folder, file, ext;
    } cases[] = {
        {Row("youtube", "X", "a/b: c?", "http://www.youtube.com/watch?v=X"), "/dl/", "/dl/a_b__c_.flv", ".flv"},
        {Row("youtube", "X", "  ", "http://www.youtube.com/watch?v=X"), "/dl", "/dl/yt_X.flv", ".flv"},
        {Row("yahoo", "Y", "Clip", "http://files.example/v/clip.wmv"), "/dl/", "/dl/clip.wmv", ".wmv"},
        // An address ending in a folder still names one file in the folder.
        {Row("yahoo", "Y", "Clip", "http://files.example/v/"), "/dl/", "/dl/video", ""},
    };
    for (const auto& c : cases) {
        const auto task = NewSearchResultTask(c.row, c.folder);
        ASSERT_TRUE(task);
        EXPECT_EQ(task->Kind, tkDownload);
        EXPECT_EQ(task->Source, c.row.fileurl);
        EXPECT_EQ(task->DownloadFile, c.file);
        EXPECT_EQ(task->DownloadExt, c.ext);
        EXPECT_EQ(task->TargetExt, c.ext);
    }
    // A YouTube row with an empty vid yields null.
    EXPECT_FALSE(NewSearchResultTask(Row("youtube", "", "t", "u"), "/dl/"));
}
