/*
 * Checks how the upload form's entry becomes upload records. CheckUploadEntry validates the fields
 * in a fixed order, ReadBatchUploads makes one record per listed file, and ReadSingleUpload makes
 * one record from the single-upload fields. It also covers the file list's duplicate check, how
 * setting values are matched, the recording date fields, and upload options kept between runs in a
 * temporary settings file.
 */
#include "core/app/IniFile.h"
#include "core/download/VideoCodes.h"
#include "core/upload/UploadEntry.h"
#include "core/upload/VideoSettings.h"
#include "support/TempEnvironment.h"
#include "support/TestFiles.h"


#include <gtest/gtest.h>

namespace {
// A batch entry with a padded name and padded keywords, the second category chosen by name, and
// non-default privacy and comment settings, so the records show what is trimmed, translated or
// copied.
UploadEntry BatchEntry(const QStringList& files)
{
    UploadEntry e;
    e.UserName = " me ";
    e.Password = "pw";
    e.Batch = true;
    e.KeywordsB = "  cats dogs ";
    // Categories are entered by display name; the records carry the code looked up from the table.
    e.CategoryB = TableNames(VideoCategoryTable).at(1);
    e.DescriptionB = "Shared words";
    e.Files = files;
    e.Options.Privacy = "private";
    e.Options.AllowComments = "No";
    return e;
}
} // namespace

TEST(UploadEntry, BatchRecordsAreTitledByTheirFilesAndShareTheRest)
{
    const UploadEntry e = BatchEntry({"/v/one.avi", "/v/two.mp4", "/w/three.flv"});
    ASSERT_EQ(CheckUploadEntry(e), UploadProblem::None);
    const auto records = ReadBatchUploads(e);
    ASSERT_EQ(records.size(), 3u);
    const QStringList titles = {"one.avi", "two.mp4", "three.flv"};
    for (size_t i = 0; i < 3; ++i) {
        // Batch titles are the file names without their folder but with their extension.
        EXPECT_EQ(records[i].Title, titles[int(i)]);
        EXPECT_EQ(records[i].VideoFile, e.Files[int(i)]);
        // The shared keywords are trimmed: "  cats dogs " becomes "cats dogs".
        EXPECT_EQ(records[i].Keywords, "cats dogs");
        EXPECT_EQ(records[i].Category, CodeByName(VideoCategoryTable, e.CategoryB));
        EXPECT_EQ(records[i].Description, "Shared words");
        EXPECT_EQ(records[i].Privacy, "private");
        EXPECT_EQ(records[i].AllowComments, "No");
        EXPECT_EQ(records[i].Language, "EN"); // the rest from the defaults
    }
}

TEST(UploadEntry, ChecksComeInOrder)
{
    // The batch entry starts with no files so the last batch check can be reached; each step fixes
    // the reported field to expose the next one.
    UploadEntry e = BatchEntry({});
    e.UserName = "  ";
    EXPECT_EQ(UploadProblemMessage(CheckUploadEntry(e)), "User Name ?");
    e.UserName = "me";
    e.Password = " ";
    EXPECT_EQ(UploadProblemMessage(CheckUploadEntry(e)), "Password ?");
    e.Password = "pw";
    // "---" counts as no category chosen.
    e.CategoryB = "---";
    EXPECT_EQ(UploadProblemMessage(CheckUploadEntry(e)), "Category ?");
    e.CategoryB = TableNames(VideoCategoryTable).at(0);
    EXPECT_EQ(UploadProblemMessage(CheckUploadEntry(e)), "File ?");

    // A single upload brings its own fields into the checks, Title first; the batch fields set
    // above do not satisfy them.
    e.Batch = false;
    EXPECT_EQ(UploadProblemMessage(CheckUploadEntry(e)), "Title ?");
    e.Title = "t";
    EXPECT_EQ(UploadProblemMessage(CheckUploadEntry(e)), "Tags ?");
    e.Keywords = "k";
    e.Category = "---";
    EXPECT_EQ(UploadProblemMessage(CheckUploadEntry(e)), "Category ?");
    e.Category = e.CategoryB;
    EXPECT_EQ(UploadProblemMessage(CheckUploadEntry(e)), "Description ?");
    e.Description = "d";
    EXPECT_EQ(UploadProblemMessage(CheckUploadEntry(e)), "File Name ?");
    e.VideoFile = " /v/a.avi ";
    EXPECT_EQ(CheckUploadEntry(e), UploadProblem::None);
    // Spaces around the single file name are trimmed in the record.
    EXPECT_EQ(ReadSingleUpload(e).VideoFile, "/v/a.avi");
}

TEST(UploadEntry, TheSameFileInOtherLetterCaseIsListedOnce)
{
    QStringList files;
    EXPECT_TRUE(AddUploadFile(files, "/v/Clip.avi"));
    EXPECT_FALSE(AddUploadFile(files, "/v/Clip.avi"));
    // A duplicate is found without regard to letter case anywhere in the path.
    EXPECT_FALSE(AddUploadFile(files, "/V/CLIP.AVI"));
    EXPECT_TRUE(AddUploadFile(files, "/v/other.avi"));
    EXPECT_EQ(files.size(), 2);
}

TEST(VideoSettings, ValuesMatchChoicesWithoutRegardToCase)
{
    // The second setting group is Comments; a value lookup ignores case, and an unknown value
    // gives -1.
    const VideoSettingGroup& comments = VideoSettingGroups().at(1);
    EXPECT_EQ(comments.Title, "Comments");
    EXPECT_EQ(ChoiceIndexOfValue(comments, "friends"), 1);
    EXPECT_EQ(ChoiceIndexOfValue(comments, "maybe"), -1);
}

TEST(VideoSettings, RecordingDateIsSetOnlyWithAllThreeNumbers)
{
    RYoutubeUploadParameter p = DefaultUploadParameter();
    EXPECT_FALSE(RecordingDate(p).has_value());
    SetRecordingDate(p, QDate(2008, 3, 7));
    EXPECT_EQ(p.DateDay, "7");
    EXPECT_EQ(p.DateMonth, "3");
    EXPECT_EQ(p.DateYear, "2008");
    EXPECT_EQ(RecordingDate(p), QDate(2008, 3, 7));
    // A zero month alone is enough to make the date absent.
    p.DateMonth = "0";
    EXPECT_FALSE(RecordingDate(p).has_value());
    SetRecordingDate(p, std::nullopt);
    // Clearing writes "0" into all three parts.
    EXPECT_EQ(p.DateDay + p.DateMonth + p.DateYear, "000");
}

class UploadOptionsTest : public TempEnvironmentTest {};

TEST_F(UploadOptionsTest, RememberedOptionsComeBackAndMissingOnesAreDefaults)
{
    bool autoSave = false;
    // With nothing saved, the auto-save flag comes back true and the options take their defaults.
    RYoutubeUploadParameter loaded = LoadUploadOptions(autoSave);
    EXPECT_TRUE(autoSave);
    EXPECT_EQ(loaded.Privacy, "public");
    EXPECT_EQ(loaded.AllowResponses, "Kinda");

    RYoutubeUploadParameter p = DefaultUploadParameter();
    p.Privacy = "private";
    p.AllowRatings = "No";
    p.Title = "not remembered";
    // Only the options are kept, under an Options section with field-style keys; the title is not,
    // and a false auto-save flag is written as "No".
    SaveUploadOptions(p, false);
    EXPECT_EQ(AppIniFile().ReadString("Options", "field_privacy", ""), "private");
    EXPECT_EQ(AppIniFile().ReadString("Options", "AutoSaveUserAccount", ""), "No");

    loaded = LoadUploadOptions(autoSave);
    EXPECT_FALSE(autoSave);
    EXPECT_EQ(loaded.Privacy, "private");
    EXPECT_EQ(loaded.AllowRatings, "No");
    EXPECT_TRUE(loaded.Title.isEmpty());
}
