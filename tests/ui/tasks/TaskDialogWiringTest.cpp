// The main window's Download, Convert, Upload and Edit commands and its
// tray entries open the real task dialogs.
#include "core/app/DataFolder.h"
#include "core/download/VideoCodes.h"
#include "support/TempEnvironment.h"
#include "support/TestFiles.h"
#include "ui/DialogSeams.h"
#include "ui/UiTestSeams.h"
#include "ui/app/ImageEx.h"
#include "ui/app/LogWindow.h"
#include "ui/convert/AddTaskDialog.h"
#include "ui/tasks/MainWindow.h"
#include "ui/upload/AccountFieldsGroup.h"
#include "ui/upload/PageTabs.h"
#include "ui/upload/UploadDialog.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace {
// Sends a real left click at the widget's centre, so it passes through the widget's own mouse
// handling instead of a direct slot call.
void Click(QWidget* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// Returns the first entry whose text matches exactly, or nullptr when none does.
QAction* MenuEntry(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}
} // namespace

class TaskDialogWiringTest : public TempEnvironmentTest {
protected:
    void SetUp() override
    {
        EnsureProgramFolderLayout();
        // The folder layout is prepared before the window is built; the window is given the log
        // window declared below.
        window = std::make_unique<TForm_BAT>(&log);
    }
    QString Cell(int row, TaskColumn column) { return window->Grid().Cell(row, column); }

    // messages and files are declared before window, so they are destroyed after it and remain in
    // force for the window's whole life.
    ScriptedDialogs messages;
    ScriptedFileChooser files;
    TForm_Log log;
    std::unique_ptr<TForm_BAT> window;
};

TEST_F(TaskDialogWiringTest, TrayDownloadAddsTheTaskOfTheAddTaskDialog)
{
    QString title;
    // The handler runs while the dialog is open modally, records its title, fills in the address
    // and accepts it.
    WhenModal<TForm_AddTask>([&](TForm_AddTask& dialog) {
        title = dialog.TitleLabel()->text();
        dialog.AddressBox()->setEditText("http://www.youtube.com/watch?v=xyz");
        Click(dialog.OkButton());
    });
    MenuEntry(window->TrayMenu(), "Download Video")->trigger();
    EXPECT_EQ(title, "Download a Video");
    ASSERT_EQ(window->Tasks().Count(), 1);
    EXPECT_EQ(Cell(1, tcSource), "http://www.youtube.com/watch?v=xyz");
    // The destination name is derived from the video id: xyz becomes yt_xyz.flv inside the
    // destination folder.
    EXPECT_TRUE(Cell(1, tcDestination).endsWith("/yt_xyz.flv"));

    // A cancelled dialog must add nothing, so the count stays at one.
    WhenModal<TForm_AddTask>([](TForm_AddTask& dialog) { Click(dialog.CancelButton()); });
    window->Download();
    EXPECT_EQ(window->Tasks().Count(), 1);
}

TEST_F(TaskDialogWiringTest, ConvertAndEditUseTheAddTaskDialogInTheirModes)
{
    // The input file is written first so the dialog has an existing file to convert.
    const QString input = env.Root() + "movie.avi";
    ASSERT_TRUE(WriteTestFile(input, "data"));
    WhenModal<TForm_AddTask>([&](TForm_AddTask& dialog) {
        dialog.InputFileBox()->setText(input);
        Click(dialog.OkButton());
    });
    MenuEntry(window->TrayMenu(), "Convert Video")->trigger();
    ASSERT_EQ(window->Tasks().Count(), 1);
    // The kind column shows C for a convert task; rows are numbered from 1.
    EXPECT_EQ(Cell(1, tcKind), "C");
    EXPECT_EQ(Cell(1, tcSource), input);

    QString title;
    WhenModal<TForm_AddTask>([&](TForm_AddTask& dialog) {
        // Edit reopens the same dialog in convert mode, shown by the Convert Video title, and a
        // new file name changes only the destination's last part.
        title = dialog.TitleLabel()->text();
        dialog.FileNameBox()->setText("renamed.mp4");
        Click(dialog.OkButton());
    });
    window->SelectRows(1, 1);
    window->EditTask();
    EXPECT_EQ(title, "Convert Video");
    EXPECT_TRUE(Cell(1, tcDestination).endsWith("/renamed.mp4"));
}

TEST_F(TaskDialogWiringTest, UploadAddsATaskPerFileAndEditOpensTheUploadDialog)
{
    // Two paths are queued for the file chooser; on the batch tab each becomes its own upload
    // task.
    files.next = {env.Root() + "a.avi", env.Root() + "b.avi"};
    // Any category will do here, so the first name in the table is used.
    const QString category = TableNames(VideoCategoryTable).at(0);
    WhenModal<TForm_YouTubeUpload>([&](TForm_YouTubeUpload& dialog) {
        dialog.Account()->UserNameBox()->setEditText("me");
        dialog.Account()->PasswordField()->setText("pw");
        Click(dialog.ModeTabs()->Tab(1));
        dialog.BatchTagsBox()->setText("t");
        dialog.BatchCategoryList()->setCurrentText(category);
        dialog.BatchDescriptionBox()->setPlainText("d");
        Click(dialog.AddFilesButton());
        Click(dialog.OkButton());
    });
    window->Upload();
    ASSERT_EQ(window->Tasks().Count(), 2);
    // The source column shows only the file name, not the full path.
    EXPECT_EQ(Cell(1, tcSource), "a.avi");
    EXPECT_EQ(Cell(2, tcKind), "U");

    QString shownTitle;
    WhenModal<TForm_YouTubeUpload>([&](TForm_YouTubeUpload& dialog) {
        shownTitle = dialog.TitleBox()->text();
        dialog.TitleBox()->setText("Better title");
        Click(dialog.OkButton());
    });
    window->SelectRows(2, 2);
    window->EditTask();
    // The single-upload title defaults to the file name; after editing, the destination column
    // ends with "| " followed by the new title.
    EXPECT_EQ(shownTitle, "b.avi");
    EXPECT_TRUE(Cell(2, tcDestination).endsWith("| Better title"));
}
