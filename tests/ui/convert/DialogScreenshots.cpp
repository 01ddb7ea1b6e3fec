// Saves pictures of the task dialogs for a person to look at: runs only when
// CLIPFOLIO_SCREENSHOT_DIR names a folder (e.g. under Xvfb with the xcb
// platform).
#include "core/app/DataFolder.h"
#include "core/convert/OutputFormats.h"
#include "core/tasks/TaskItem.h"
#include "core/upload/AccountStore.h"
#include "support/MediaClips.h"
#include "support/TempEnvironment.h"
#include "ui/Screenshots.h"
#include "ui/convert/AddTaskDialog.h"
#include "ui/convert/ConversionSettingsDialog.h"
#include "ui/upload/AccountFieldsGroup.h"
#include "ui/upload/PageTabs.h"
#include "ui/upload/UploadDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

namespace {
void Save(QWidget& window, const QString& name)
{
    SaveScreenshot(window, name);
}
} // namespace

class DialogScreenshots : public TempEnvironmentTest {
protected:
    void SetUp() override
    {
        // Skipped rather than failed when no folder is named, so ordinary test runs pass without
        // making pictures.
        if (!ScreenshotsWanted())
            GTEST_SKIP() << "CLIPFOLIO_SCREENSHOT_DIR not set";
        EnsureProgramFolderLayout();
    }
};

TEST_F(DialogScreenshots, AddTaskSettingsAndUpload)
{
    // The saved default account fills the account fields in the dialogs pictured here.
    SaveAccount("alice", EncodePassword("secret", "alice"));
    TForm_AddTask download;
    download.Open(nullptr, tkDownload);
    download.AddressBox()->setEditText("http://www.youtube.com/watch?v=AbC123");
    download.Account()->UserNameBox()->setEditText("alice");
    Save(download, "add-task-download");

    const QString clip = env.Root() + "holiday.mkv";
    ASSERT_TRUE(MakeTestClip(clip));
    TForm_AddTask convert;
    convert.Open(nullptr, tkConvert);
    convert.InputFileBox()->setText(clip);
    // Choosing .3gp applies its presets, so the settings picture shows filled values.
    convert.FormatList()->setCurrentIndex(OutputFormatIndexOfExt(".3gp"));
    Save(convert, "add-task-convert");
    Save(*convert.Settings(), "conversion-settings");

    TForm_YouTubeUpload upload(nullptr);
    upload.Account()->UserNameBox()->setEditText("alice");
    Save(upload, "upload-single");
    // Tab index 1 is the mode pictured as upload-batch; the row added below gives its file list
    // content.
    upload.ModeTabs()->Activate(1);
    // The item is created with the tree as parent, so the tree owns it and no delete is needed.
    new QTreeWidgetItem(upload.FileList(), {"/home/me/Videos/holiday.avi", "12.40 MB"});
    Save(upload, "upload-batch");
    upload.MainTabs()->Activate(1);
    Save(upload, "upload-options");
}
