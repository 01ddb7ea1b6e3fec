// The upload dialog: single and batch pages, the options memory, the
// account fields and the OK checks.
#include "core/app/DataFolder.h"
#include "core/app/IniFile.h"
#include "core/download/VideoCodes.h"
#include "core/tasks/TaskItem.h"
#include "core/upload/AccountStore.h"
#include "core/upload/VideoSettings.h"
#include "support/TempEnvironment.h"
#include "support/TestFiles.h"
#include "ui/DialogSeams.h"
#include "ui/UiTestSeams.h"
#include "ui/app/ImageEx.h"
#include "ui/app/TextLink.h"
#include "ui/upload/AccountFieldsGroup.h"
#include "ui/upload/PageTabs.h"
#include "ui/upload/UploadDialog.h"
#include "ui/upload/VideoSettingsPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {
void Click(QWidget* button)
{
    // Sends a real left click at the widget's centre, so the click goes through the widget's own
    // handling.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// These are option group indices for Choice; in the privacy group, choice 1 is stored as "private"
// and choice 0 as "public".
constexpr int kPrivacy = 0;
constexpr int kComments = 1;
} // namespace

class UploadDialogTest : public TempEnvironmentTest {
protected:
    void SetUp() override { EnsureProgramFolderLayout(); }

    // Writes a file of size bytes, all 'v', so its size is known, and returns its full path.
    QString MakeFile(const QString& name, int size)
    {
        EXPECT_TRUE(WriteTestFile(env.Root() + name, QByteArray(size, 'v')));
        return env.Root() + name;
    }
    void FillAccount(TForm_YouTubeUpload& dialog)
    {
        dialog.Account()->UserNameBox()->setEditText("me");
        dialog.Account()->PasswordField()->setText("pw");
    }

    ScriptedDialogs messages;
    ScriptedFileChooser files;
    // The third category name is used; tasks store the category's code, not its name.
    const QString category = TableNames(VideoCategoryTable).at(2);
};

TEST_F(UploadDialogTest, BatchOfThreeFilesMakesThreeTasksNamedAfterTheFiles)
{
    const QStringList paths = {MakeFile("one.avi", 10), MakeFile("two.mp4", 20), MakeFile("three.flv", 30)};
    std::vector<std::unique_ptr<TvdwTaskItem>> tasks;
    WhenModal<TForm_YouTubeUpload>([&](TForm_YouTubeUpload& dialog) {
        // The user name is filled in from the arguments passed to ShowUploadBatchDialog.
        EXPECT_EQ(dialog.Account()->UserName(), "me"); // preset when shown
        Click(dialog.ModeTabs()->Tab(1));
        // Spaces around the tags are trimmed, giving "travel".
        dialog.BatchTagsBox()->setText(" travel ");
        dialog.BatchCategoryList()->setCurrentText(category);
        dialog.BatchDescriptionBox()->setPlainText("Holiday clips");
        dialog.Options()->Choice(kPrivacy, 1)->click();
        files.next = paths;
        Click(dialog.AddFilesButton());
        Click(dialog.OkButton());
    });
    ASSERT_TRUE(ShowUploadBatchDialog(tasks, "me", "pw"));
    ASSERT_EQ(tasks.size(), 3u);
    const QStringList titles = {"one.avi", "two.mp4", "three.flv"};
    for (size_t i = 0; i < tasks.size(); ++i) {
        const TvdwTaskItem& task = *tasks[i];
        EXPECT_EQ(task.Kind, tkUpload);
        EXPECT_EQ(task.UploadParams.Title, titles[int(i)]);
        EXPECT_EQ(task.UploadParams.VideoFile, paths[int(i)]);
        EXPECT_EQ(task.UploadParams.Keywords, "travel");
        EXPECT_EQ(task.UploadParams.Category, CodeByName(VideoCategoryTable, category));
        EXPECT_EQ(task.UploadParams.Description, "Holiday clips");
        EXPECT_EQ(task.UploadParams.Privacy, "private");
        EXPECT_EQ(task.UserName, "me");
        EXPECT_EQ(task.Password, "pw");
        // FileSize is each file's size in bytes: 10, 20 and 30, as written by MakeFile.
        EXPECT_EQ(task.FileSize.load(), 10 * int64_t(i + 1));
    }
}

TEST_F(UploadDialogTest, SameFileAddedTwiceKeepsOneRowAndMinusRemovesSelected)
{
    const QString a = MakeFile("Clip.avi", 2048);
    const QString b = MakeFile("other.avi", 5);
    TForm_YouTubeUpload dialog(nullptr);
    Click(dialog.ModeTabs()->Tab(1));
    files.next = {a, b};
    Click(dialog.AddFilesButton());
    // Adding a again, and its upper-case form, adds no rows, so the duplicate check ignores letter
    // case; 2048 bytes are shown as "2.00 KB".
    files.next = {a, a.toUpper()};
    Click(dialog.AddFilesButton());
    ASSERT_EQ(dialog.FileList()->topLevelItemCount(), 2);
    EXPECT_EQ(dialog.FileList()->topLevelItem(0)->text(1), "2.00 KB");

    dialog.FileList()->topLevelItem(0)->setSelected(true);
    // Only the selected first row is removed, leaving b.
    Click(dialog.RemoveFilesButton());
    ASSERT_EQ(dialog.FileList()->topLevelItemCount(), 1);
    EXPECT_EQ(dialog.FileList()->topLevelItem(0)->text(0), b);
}

TEST_F(UploadDialogTest, PrivateIsRememberedAfterCancel)
{
    {
        // The first dialog lives in its own scope, so it is destroyed before the next one reads
        // the stored options.
        TForm_YouTubeUpload dialog(nullptr);
        dialog.show();
        EXPECT_TRUE(dialog.Options()->Choice(kPrivacy, 0)->isChecked());
        Click(dialog.MainTabs()->Tab(1));
        // The private choice is stored even though the dialog is then cancelled.
        Click(dialog.Options()->Choice(kPrivacy, 1));
        Click(dialog.CancelButton());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    TForm_YouTubeUpload next(nullptr);
    EXPECT_TRUE(next.Options()->Choice(kPrivacy, 1)->isChecked());
    bool autoSave = false;
    EXPECT_EQ(LoadUploadOptions(autoSave).Privacy, "private");

    // "Save my password" is remembered too; btnSetDefault restores the defaults.
    next.show();
    // Clicking the save-password box clears it, and the setting is written as "No" straight away.
    next.Account()->SavePasswordBox()->click();
    EXPECT_EQ(AppIniFile().ReadString("Options", "AutoSaveUserAccount", ""), "No");
    Click(next.MainTabs()->Tab(1));
    // SetDefault resets privacy to public, both on screen and in the stored options.
    Click(next.SetDefaultButton());
    EXPECT_TRUE(next.Options()->Choice(kPrivacy, 0)->isChecked());
    EXPECT_EQ(LoadUploadOptions(autoSave).Privacy, "public");
}

TEST_F(UploadDialogTest, AccountNameInOtherLetterCaseFillsTheSavedPassword)
{
    // The password is stored encoded with the user name; typing ALICE matches Alice regardless of
    // case and fills the decoded password, while adding X breaks the match and clears it.
    SaveAccount("Alice", EncodePassword("wonderland", "Alice"));
    TForm_YouTubeUpload dialog(nullptr);
    EXPECT_EQ(dialog.Account()->UserNameBox()->count(), 1);
    dialog.Account()->UserNameBox()->setEditText("");
    QTest::keyClicks(dialog.Account()->UserNameBox()->lineEdit(), "ALICE");
    EXPECT_EQ(dialog.Account()->Password(), "wonderland");
    QTest::keyClicks(dialog.Account()->UserNameBox()->lineEdit(), "X");
    EXPECT_TRUE(dialog.Account()->Password().isEmpty());

    dialog.Account()->UserNameBox()->setEditText("Alice");
    // Clear User Info removes the saved account from the list and empties the name.
    Click(dialog.ClearUserInfoButton());
    EXPECT_EQ(dialog.Account()->UserNameBox()->count(), 0);
    EXPECT_TRUE(dialog.Account()->UserName().isEmpty());
}

TEST_F(UploadDialogTest, OkAsksForWhatIsMissing)
{
    TForm_YouTubeUpload dialog(nullptr);
    dialog.show();
    // With nothing filled in, OK stops at the first missing field, the user name. The second OK
    // has account, title and tags but no category, so it asks for the category, switches back to
    // tab 0 and stays open.
    Click(dialog.OkButton());
    FillAccount(dialog);
    dialog.TitleBox()->setText("A title");
    dialog.TagsBox()->setText("tags");
    Click(dialog.MainTabs()->Tab(1));
    Click(dialog.OkButton());
    EXPECT_EQ(messages.asked, QStringList({"User Name ?", "Category ?"}));
    EXPECT_EQ(dialog.MainTabs()->Active(), 0);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(UploadDialogTest, EditingKeepsAnUnsetDateAndMatchesValuesWithoutCase)
{
    auto task = NewTask();
    task->Kind = tkUpload;
    task->UserName = "me";
    task->Password = "pw";
    task->UploadParams = DefaultUploadParameter();
    task->UploadParams.Title = "Old";
    task->UploadParams.Keywords = "k";
    task->UploadParams.Description = "d";
    task->UploadParams.Category = CodeByName(VideoCategoryTable, category);
    task->UploadParams.VideoFile = MakeFile("v.avi", 7);
    // The lowercase "friends" is matched to choice 1 regardless of letter case and written back as
    // "Friends".
    task->UploadParams.AllowComments = "friends";

    WhenModal<TForm_YouTubeUpload>([&](TForm_YouTubeUpload& dialog) {
        EXPECT_TRUE(dialog.Options()->Choice(kComments, 1)->isChecked());
        // An unset date leaves the date box unticked with today's date shown, and on OK the three
        // date parts still join to "000".
        EXPECT_FALSE(dialog.Options()->DateBox()->isChecked());
        EXPECT_EQ(dialog.Options()->DateField()->date(), QDate::currentDate());
        EXPECT_EQ(dialog.CategoryList()->currentText(), category);
        // The new title is trimmed to "New" when stored.
        dialog.TitleBox()->setText("  New  ");
        Click(dialog.OkButton());
    });
    ASSERT_TRUE(ShowUploadDialog(*task));
    EXPECT_EQ(task->UploadParams.Title, "New");
    EXPECT_EQ(task->UploadParams.AllowComments, "Friends");
    EXPECT_EQ(task->UploadParams.DateDay + task->UploadParams.DateMonth + task->UploadParams.DateYear, "000");
    // FileSize is read again from the 7-byte file.
    EXPECT_EQ(task->FileSize.load(), 7);

    WhenModal<TForm_YouTubeUpload>([](TForm_YouTubeUpload& dialog) {
        dialog.TitleBox()->setText("Cancelled");
        // Close rejects the dialog, so ShowUploadDialog returns false and the task keeps its
        // earlier title.
        Click(dialog.CloseButton());
    });
    EXPECT_FALSE(ShowUploadDialog(*task));
    EXPECT_EQ(task->UploadParams.Title, "New");
}

TEST_F(UploadDialogTest, AccountLinksOpenTheSitePages)
{
    RecordedShell shell;
    TForm_YouTubeUpload dialog(nullptr);
    for (TextLink* link : dialog.findChildren<TextLink*>())
        Click(link);
    EXPECT_EQ(shell.opened, QStringList({"http://www.youtube.com/signup?next=/index",
                                         "http://www.youtube.com/forgot_username?next=/index",
                                         "http://www.youtube.com/forgot?next=/index"}));
}
