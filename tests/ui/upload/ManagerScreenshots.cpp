// Pictures of the account manager signed in with its list and thumbnails,
// the information editor and the password dialog (see ui/Screenshots.h).
#include "core/app/DataFolder.h"
#include "support/FakeAccountSite.h"
#include "support/FakeSite.h"
#include "support/TempEnvironment.h"
#include "ui/Screenshots.h"
#include "ui/UiTestSeams.h"
#include "ui/NoMainWindow.h"
#include "ui/upload/AccountFieldsGroup.h"
#include "ui/upload/ChangeVideoInfoDialog.h"
#include "ui/upload/GetNewPasswordDialog.h"
#include "ui/upload/PageTabs.h"
#include "ui/upload/VideoListGrid.h"
#include "ui/upload/YouTubeManager.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>

class ManagerScreenshots : public TempEnvironmentTest {
protected:
    void SetUp() override
    {
        // The pictures are taken only when the screenshot directory variable is set; otherwise the
        // test is skipped.
        if (!ScreenshotsWanted())
            GTEST_SKIP() << "CLIPFOLIO_SCREENSHOT_DIR not set";
        EnsureProgramFolderLayout();
    }
};

TEST_F(ManagerScreenshots, ManagerEditorAndPasswordDialog)
{
    FakeSite site;
    // The fake account site answers the window's requests for as long as routing is in scope; one
    // user with four videos is registered below.
    FakeAccountSite account(site);
    FakeSiteRouting routing(site);
    account.AddUser("dana", "pw");
    // The titles include a pipe and markup characters so the picture shows how the grid displays
    // them.
    const char* const titles[] = {"Harbour at dawn", "Birthday cake | take 2", "Snow on the hills",
                                  "<b>Not bold</b> & plain"};
    int serial = 0;
    for (const char* title : titles) {
        FakeAccountSite::Video video;
        video.Id = QString("demoVid%1").arg(++serial);
        video.Owner = "dana";
        video.Title = title;
        video.Description = QString("A demonstration video, number %1, with a description long enough to wrap "
                                    "inside its cell.").arg(serial);
        video.Keywords = "demo clip";
        video.Category = "10";
        // Video 2 has no raw file and video 3 carries a Processing message, so the rows show
        // different states.
        video.RawFile = serial == 2 ? QString() : video.Id + ".avi";
        video.Messages = serial == 3 ? "Processing" : "";
        account.AddVideo(video);
    }
    NoMainWindow main;
    TForm_YouTubeManager window(main);
    window.Account()->UserNameBox()->setEditText("dana");
    window.Account()->PasswordField()->setText("pw");
    window.SignIn();
    // The test waits up to 15 s for sign-in, then for the list and every thumbnail, so the picture
    // is complete.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.SignedIn(); }, 15000));
    window.List();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.Busy() && window.ThumbnailsPending() == 0; }, 15000));
    // Selecting the second row puts a selection highlight in the picture.
    window.Grid()->selectionModel()->select(window.Grid()->Model()->index(1, 1),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    SaveScreenshot(window, "account-manager");

    RYoutubeUploadParameter record = DefaultUploadParameter();
    record.Title = "Harbour at dawn";
    record.Keywords = "demo clip";
    record.Category = "10";
    record.Description = "A demonstration video, number 1.\nSecond line.";
    // The editor is given the window's cookies, so it uses the signed-in session.
    TForm_ChangeVideoInfo editor(record, window.Cookies());
    SaveScreenshot(editor, "video-info-editor");
    // A second picture shows the editor's options tab.
    editor.Tabs()->Activate(1);
    SaveScreenshot(editor, "video-info-editor-options");

    TForm_GetNewPassword password(window.Cookies(), "dana");
    password.OldPasswordBox()->setText("pw");
    SaveScreenshot(password, "change-password");
}
