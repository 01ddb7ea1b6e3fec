// The account manager, its information editor and its password dialog,
// against the fake site.
#include "core/app/DataFolder.h"
#include "core/app/Settings.h"
#include "core/download/VideoCodes.h"
#include "core/tasks/TaskItem.h"
#include "core/upload/AccountSecrets.h"
#include "core/upload/AccountStore.h"
#include "support/FakeAccountSite.h"
#include "support/FakeSite.h"
#include "support/TempEnvironment.h"
#include "ui/DialogSeams.h"
#include "ui/UiTestSeams.h"
#include "ui/app/ImageEx.h"
#include "ui/tasks/MainWindow.h"
#include "ui/tasks/MainWindowLink.h"
#include "ui/tasks/ToolWindows.h"
#include "ui/upload/AccountFieldsGroup.h"
#include "ui/upload/ChangeVideoInfoDialog.h"
#include "ui/upload/GetNewPasswordDialog.h"
#include "ui/upload/PageTabs.h"
#include "ui/upload/UploadDialog.h"
#include "ui/upload/VideoListGrid.h"
#include "ui/upload/YouTubeManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {
// The fixture registers these credentials on the fake account site and SignIn types them into the
// manager. The password tests compare the stored and the site-side values against kPassword.
const QString kUser = "dana";
const QString kPassword = "s3cret pw";
// The bound for every qWaitFor poll. A wait that runs out returns false, so the surrounding ASSERT
// fails instead of the test hanging.
constexpr int kDeadlineMs = 15000;

void Click(QWidget* button)
{
    // Clicks the middle of the widget's own rect so that the press lands on the button; used
    // inside modal callbacks.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// Stands in for the main window: records what the manager hands over.
class RecordingMainWindow : public MainWindowLink {
public:
    QList<TaskDialogRequest*> dialogs;
    // Tasks taken out of each ShowTaskDialog request; the fake owns them so tests can read their
    // fields afterwards.
    std::vector<std::unique_ptr<TvdwTaskItem>> dialogTasks;
    // Tasks passed to AddConfirmedTasks; the upload test expects none after a cancelled dialog.
    std::vector<std::unique_ptr<TvdwTaskItem>> added;

    // Moves every new task of the request into dialogTasks and answers false without showing
    // anything.
    bool ShowTaskDialog(QWidget*, TaskDialogRequest& request) override
    {
        for (auto& task : request.newTasks)
            dialogTasks.push_back(std::move(task));
        return false;
    }
    void AddConfirmedTasks(std::vector<std::unique_ptr<TvdwTaskItem>> tasks) override
    {
        for (auto& task : tasks)
            added.push_back(std::move(task));
    }
    void ShowMainWindow() override {}
    void OpenPlayer(const QString&) override {}
};

// A video owned by kUser with description "About <title>", keyword "tag" and category code "10".
// rawFile defaults to empty, which the list test uses to check the raw-file column row by row.
FakeAccountSite::Video SiteVideo(const QString& id, const QString& title, const QString& rawFile = {})
{
    FakeAccountSite::Video video;
    video.Id = id;
    video.Owner = kUser;
    video.Title = title;
    video.Description = "About " + title;
    video.Keywords = "tag";
    video.Category = "10";
    video.RawFile = rawFile;
    return video;
}
} // namespace

class YouTubeManagerTest : public TempEnvironmentTest {
protected:
    YouTubeManagerTest()
    {
        EnsureProgramFolderLayout();
        account.AddUser(kUser, kPassword);
    }

    // Polls Busy until it drops or the deadline passes, returning false on timeout so that callers
    // wrap it in ASSERT_TRUE.
    bool WaitIdle(TForm_YouTubeManager& window)
    {
        return QTest::qWaitFor([&] { return !window.Busy(); }, kDeadlineMs);
    }
    // A failed ASSERT here returns only from this helper; the calling test goes on, so later
    // checks may also fail.
    void SignIn(TForm_YouTubeManager& window, const QString& password = kPassword)
    {
        window.Account()->UserNameBox()->setEditText(kUser);
        window.Account()->PasswordField()->setText(password);
        window.SignIn();
        ASSERT_TRUE(WaitIdle(window));
    }
    void SignInAndList(TForm_YouTubeManager& window)
    {
        SignIn(window);
        // On failure, the site's rejection reasons are printed.
        ASSERT_TRUE(window.SignedIn()) << account.Rejections().join('\n').toStdString();
        window.List();
        ASSERT_TRUE(WaitIdle(window));
    }
    // Exact path match, in recorded order. The number of "/my_videos" entries counts the list
    // reads.
    QList<RecordedRequest> RequestsFor(const QString& path) const
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest& request : site.Requests())
            if (request.Path == path)
                found.append(request);
        return found;
    }
    static void Focus(TForm_YouTubeManager& window, int row)
    {
        // The Title column of the row is made current; Edit, AddDownloadTask and OnlineWatch act
        // on the current row.
        window.Grid()->setCurrentIndex(window.Grid()->Model()->index(row, VideoListModel::Title));
    }

    // site must stay declared before account and routing, which are built from it, because members
    // are initialised in declaration order.
    FakeSite site;
    FakeAccountSite account{site};
    FakeSiteRouting routing{site};
    RecordingMainWindow main;
    ScriptedDialogs messages;
    RecordedShell shell;
};

TEST_F(YouTubeManagerTest, ListShowsEveryVideoWithItsThumbnailAndTheCount)
{
    account.AddVideo(SiteVideo("vidA", "First", "first.avi"));
    account.AddVideo(SiteVideo("vidB", "Second"));
    TForm_YouTubeManager window(main);
    SignInAndList(window);

    const VideoListModel& grid = *window.Grid()->Model();
    ASSERT_EQ(grid.rowCount(), 2); // the list's header row makes none
    EXPECT_EQ(window.VideoCountLabel()->text(), "Video Count: 2");
    EXPECT_EQ(grid.Text(0, VideoListModel::Vid), "vidA");
    EXPECT_EQ(grid.Text(0, VideoListModel::RawFile), "first.avi");
    EXPECT_EQ(grid.Text(1, VideoListModel::Title), "Second");
    EXPECT_EQ(grid.Text(1, VideoListModel::RawFile), ""); // not the row above's
    EXPECT_TRUE(window.Grid()->isColumnHidden(VideoListModel::SessionToken));
    EXPECT_EQ(window.Grid()->rowHeight(1), 90);

    // Thumbnails land even in a closed (hidden) window.
    window.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.ThumbnailsPending() == 0; }, kDeadlineMs));
    for (int row = 0; row < 2; ++row)
        EXPECT_FALSE(grid.Picture(row).isNull()) << row;
    // The two rows get different pictures, not one shared image.
    EXPECT_NE(grid.Picture(0), grid.Picture(1));
    EXPECT_TRUE(window.SignStateLabel()->text().startsWith("  state: login. current account: dana, login time: "));
}

TEST_F(YouTubeManagerTest, FailedListReadShowsAnEmptyGrid)
{
    account.AddVideo(SiteVideo("vidA", "First"));
    TForm_YouTubeManager window(main);
    SignInAndList(window);
    ASSERT_EQ(window.Grid()->Model()->rowCount(), 1);
    // The list URL now answers 500 with the start of a table. The grid then empties instead of
    // keeping the earlier row.
    site.Status({}, "/my_videos?pi=1&ps=1000", 500, "<table id=\"table\">");
    window.List();
    ASSERT_TRUE(WaitIdle(window));
    EXPECT_EQ(window.Grid()->Model()->rowCount(), 0);
    EXPECT_EQ(window.VideoCountLabel()->text(), "Video Count: 0");
}

TEST_F(YouTubeManagerTest, DeletingThreeSelectedRowsSendsOneRequest)
{
    for (const QString& id : QStringList{"v1", "v2", "v3", "v4"})
        account.AddVideo(SiteVideo(id, "Clip " + id));
    TForm_YouTubeManager window(main);
    SignInAndList(window);
    QItemSelectionModel* selection = window.Grid()->selectionModel();
    // Rows 0, 1 and 3 select v1, v2 and v4, leaving v3.
    for (int row : {0, 1, 3})
        selection->select(window.Grid()->Model()->index(row, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Answers the delete confirmation with Yes.
    messages.answers = {mrYes};
    window.Delete();
    // Two list reads: the first listing and the re-read after the delete.
    ASSERT_TRUE(QTest::qWaitFor([&] { return RequestsFor("/my_videos").size() == 2 && !window.Busy(); }, kDeadlineMs));

    EXPECT_EQ(messages.asked, QStringList{"Delete These Videos for your selected?"});
    const QList<RecordedRequest> deletes = RequestsFor("/video_ajax");
    ASSERT_EQ(deletes.size(), 1);
    // All three ids go in one request, comma-joined (%2C is the URL-encoded comma).
    EXPECT_TRUE(deletes[0].Body.contains("&v=v1%2Cv2%2Cv4&session_token=")) << deletes[0].Body.toStdString();
    EXPECT_EQ(window.Grid()->Model()->rowCount(), 1);
    EXPECT_EQ(window.VideoCountLabel()->text(), "Video Count: 1");
    EXPECT_TRUE(account.Rejections().isEmpty()) << account.Rejections().join('\n').toStdString();
}

TEST_F(YouTubeManagerTest, DownloadTaskIsNamedAfterTheTitle)
{
    TForm_YouTubeManager window(main);
    SignIn(window);
    MyVideoEntry named;
    named.VideoId = "abc";
    // Each line break and character outside what a file name allows becomes "_", inner spaces too
    // ("l m" becomes "l_m"), and the outer spaces are trimmed.
    named.Title = " a\nb\rc|d\"e?f*g<h>i:j/k\\l m ";
    MyVideoEntry untitled;
    untitled.VideoId = "xyz";
    // A blank title falls back to "yt_" plus the video id.
    untitled.Title = "  ";
    // Fills the grid directly, with no list request.
    window.Grid()->Model()->SetEntries({named, untitled}, {});
    const QString folder = CommonVideosFolder();
    for (int row : {0, 1}) {
        Focus(window, row);
        window.AddDownloadTask();
    }
    ASSERT_EQ(main.dialogTasks.size(), 2u);
    EXPECT_EQ(main.dialogTasks[0]->DownloadFile, folder + "a_b_c_d_e_f_g_h_i_j_k_l_m.flv");
    EXPECT_EQ(main.dialogTasks[0]->Source, "http://www.youtube.com/watch?v=abc");
    EXPECT_EQ(main.dialogTasks[0]->Kind, tkDownload);
    EXPECT_EQ(main.dialogTasks[1]->DownloadFile, folder + "yt_xyz.flv");
}

TEST_F(YouTubeManagerTest, CommandsAskForSignInWhileSignedOut)
{
    TForm_YouTubeManager window(main);
    // Every command is called through a member pointer, so each prompt is checked on its own.
    const std::pair<const char*, void (TForm_YouTubeManager::*)()> commands[] = {
        {"List", &TForm_YouTubeManager::List},
        {"RefreshImage", &TForm_YouTubeManager::RefreshImage},
        {"Delete", &TForm_YouTubeManager::Delete},
        {"Edit", &TForm_YouTubeManager::Edit},
        {"OnlineWatch", &TForm_YouTubeManager::OnlineWatch},
        {"AddDownloadTask", &TForm_YouTubeManager::AddDownloadTask},
        {"AddUploadTask", &TForm_YouTubeManager::AddUploadTask},
        {"ChangePassword", &TForm_YouTubeManager::ChangePassword},
    };
    for (const auto& [name, command] : commands) {
        // The prompts are cleared per command, so each one must ask exactly once.
        messages.asked.clear();
        (window.*command)();
        EXPECT_EQ(messages.asked, QStringList{"Please sign in your YouTube account."}) << name;
    }
    EXPECT_TRUE(site.Requests().isEmpty());
    EXPECT_TRUE(main.dialogTasks.empty());
    EXPECT_EQ(window.SignStateLabel()->text(), "  Note: please sign in with your account details.");
}

TEST_F(YouTubeManagerTest, SignInAfterAFailedOneStartsFromAnEmptySession)
{
    TForm_YouTubeManager window(main);
    SignIn(window, "wrong");
    EXPECT_FALSE(window.SignedIn());
    EXPECT_EQ(messages.asked, QStringList{"unable to sign in!"});
    // The failed answer still left the site's visitor cookie in that session.
    SignIn(window);
    EXPECT_TRUE(window.SignedIn());
    const QList<RecordedRequest> signIns = RequestsFor("/signup");
    ASSERT_EQ(signIns.size(), 2);
    // The second sign-in sends no Cookie header, so the earlier visitor cookie was dropped.
    EXPECT_FALSE(signIns[1].HasHeader("Cookie")) << signIns[1].Header("Cookie").toStdString();
    // Once signed in, the user name can no longer be edited.
    EXPECT_FALSE(window.Account()->UserNameBox()->isEnabled());
}

TEST_F(YouTubeManagerTest, EditorSavesATrimmedTitleAndTheDescriptionAsTyped)
{
    account.AddVideo(SiteVideo("vidA", "Old title"));
    TForm_YouTubeManager window(main);
    SignInAndList(window);
    Focus(window, 0);
    // The callback is registered before Edit and runs when the editor opens modally.
    WhenModal<TForm_ChangeVideoInfo>([&](TForm_ChangeVideoInfo& editor) {
        EXPECT_EQ(editor.TitleBox()->text(), "Old title");
        EXPECT_EQ(editor.TagsBox()->text(), "tag");
        EXPECT_EQ(editor.CategoryList()->currentText(), NameByCode(VideoCategoryTable, "10"));
        editor.TitleBox()->setText("  New title  ");
        // The description keeps its double spaces, line break and outer spaces; only the title is
        // trimmed.
        editor.DescriptionBox()->setPlainText("  two  spaces\nand a line  ");
        Click(editor.UpdateButton());
    });
    window.Edit();
    // The second list read follows the save and refreshes the grid's title.
    ASSERT_TRUE(QTest::qWaitFor([&] { return RequestsFor("/my_videos").size() == 2 && !window.Busy(); }, kDeadlineMs));
    const auto video = account.FindVideo("vidA");
    ASSERT_TRUE(video);
    EXPECT_EQ(video->Title, "New title");
    EXPECT_EQ(video->Description, "  two  spaces\nand a line  ");
    EXPECT_EQ(window.Grid()->Model()->Text(0, VideoListModel::Title), "New title");
    EXPECT_TRUE(account.Rejections().isEmpty()) << account.Rejections().join('\n').toStdString();
}

TEST_F(YouTubeManagerTest, ThreeTokensOnTheInformationPageLeaveTheSessionToken)
{
    account.AddVideo(SiteVideo("vidA", "Title"));
    // The information page then carries three tokens. The POST must still use the list's session
    // token, and the site refuses it.
    account.SetXsrfTokenCount(3);
    TForm_YouTubeManager window(main);
    SignInAndList(window);
    Focus(window, 0);
    WhenModal<TForm_ChangeVideoInfo>([&](TForm_ChangeVideoInfo& editor) {
        Click(editor.UpdateButton());
        // The save has to finish before Cancel closes the editor.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.Busy(); }, kDeadlineMs));
        Click(editor.CancelButton());
    });
    window.Edit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !RequestsFor("/my_videos_edit2").isEmpty() && !window.Busy(); },
                                kDeadlineMs));
    const QList<RecordedRequest> posts = RequestsFor("/my_videos_edit2");
    ASSERT_EQ(posts.last().Method, "POST");
    EXPECT_EQ(FormFieldValue(ParseFormFields(posts.last().Body), "session_token"), DefaultSessionToken());
    EXPECT_EQ(messages.asked, QStringList{"update failed!"}); // the site refuses that token
}

TEST_F(YouTubeManagerTest, UnknownCategoryShowsDashesAndUpdateAsksForOne)
{
    FakeAccountSite::Video video = SiteVideo("vidA", "Title");
    // Category "99" matches no entry in the table, so the editor shows "---".
    video.Category = "99";
    account.AddVideo(video);
    TForm_YouTubeManager window(main);
    SignInAndList(window);
    Focus(window, 0);
    WhenModal<TForm_ChangeVideoInfo>([&](TForm_ChangeVideoInfo& editor) {
        EXPECT_EQ(editor.CategoryList()->currentText(), "---");
        Click(editor.UpdateButton());
        // Update keeps the editor on the first tab and sends nothing.
        EXPECT_EQ(editor.Tabs()->Active(), 0);
        Click(editor.CancelButton());
    });
    window.Edit();
    ASSERT_TRUE(WaitIdle(window));
    // The prompt is awaited separately from the window going idle.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.asked.isEmpty(); }, kDeadlineMs));
    EXPECT_EQ(messages.asked, QStringList{"Category ?"});
    EXPECT_EQ(RequestsFor("/my_videos_edit2").size(), 1); // the page read, no save
}

TEST_F(YouTubeManagerTest, DifferentNewPasswordsSendNothing)
{
    // A fresh cookie store with no session; the user name is fixed and read-only.
    TForm_GetNewPassword dialog(std::make_shared<CookieStore>(), kUser);
    EXPECT_TRUE(dialog.UserNameBox()->isReadOnly());
    dialog.OldPasswordBox()->setText(kPassword);
    dialog.NewPasswordBox()->setText("one");
    // The two new passwords differ only in case, which still counts as a mismatch.
    dialog.RetypeBox()->setText("One");
    dialog.Confirm();
    EXPECT_EQ(messages.asked, QStringList{"New Password Error !"});
    EXPECT_FALSE(dialog.Busy());
    EXPECT_TRUE(site.Requests().isEmpty());
}

TEST_F(YouTubeManagerTest, AcceptedPasswordChangeSignsOutAndKeepsTheSavedPassword)
{
    TForm_YouTubeManager window(main);
    // With saving on, the sign-in stores the password locally.
    window.Account()->SavePasswordBox()->setChecked(true);
    SignIn(window);
    ASSERT_TRUE(window.SignedIn());
    WhenModal<TForm_GetNewPassword>([&](TForm_GetNewPassword& dialog) {
        EXPECT_EQ(dialog.UserNameBox()->text(), kUser);
        dialog.OldPasswordBox()->setText(kPassword);
        dialog.NewPasswordBox()->setText("brand new");
        dialog.RetypeBox()->setText("brand new");
        Click(dialog.OkButton());
    });
    window.ChangePassword();
    EXPECT_EQ(messages.asked, QStringList{"Change Password Successed ."});
    EXPECT_FALSE(window.SignedIn());
    // The site takes the new password, while the stored entry still decodes to the old one.
    EXPECT_EQ(account.PasswordOf(kUser), "brand new");
    QStringList names;
    QStringList passwords;
    // Fills parallel lists of names and stored passwords; the password is looked up by name and
    // decoded with the user name.
    ReadAccounts(names, passwords);
    EXPECT_EQ(DecodePassword(FindAccountPassword(names, passwords, kUser), kUser), kPassword);
}

TEST_F(YouTubeManagerTest, MainWindowManagerCommandOpensANewSignedOutManager)
{
    // Each command call builds a separate window.
    std::unique_ptr<QWidget> first(OpenToolWindowFor(ToolWindow::AccountManager, main, {}));
    std::unique_ptr<QWidget> second(OpenToolWindowFor(ToolWindow::AccountManager, main, {}));
    auto* manager = qobject_cast<TForm_YouTubeManager*>(first.get());
    ASSERT_TRUE(manager);
    EXPECT_NE(first.get(), second.get());
    EXPECT_FALSE(manager->SignedIn());
    EXPECT_FALSE(manager->isVisible()); // the main window shows it at its offset
    // Each window has a session of its own.
    EXPECT_NE(manager->Cookies(), qobject_cast<TForm_YouTubeManager*>(second.get())->Cookies());
}

TEST_F(YouTubeManagerTest, WatchOpensTheVideoPageAndUploadsStartWithTheSignedInAccount)
{
    account.AddVideo(SiteVideo("vidA", "Title"));
    TForm_YouTubeManager window(main);
    SignInAndList(window);
    Focus(window, 0);
    // Opens the watch URL through the shell seam.
    window.OnlineWatch();
    EXPECT_EQ(shell.opened, QStringList{"http://www.youtube.com/watch?v=vidA"});

    QString presetUser;
    QString presetPassword;
    WhenModal<TForm_YouTubeUpload>([&](TForm_YouTubeUpload& dialog) {
        // The upload dialog opens with the signed-in user and password already filled in.
        presetUser = dialog.Account()->UserName();
        presetPassword = dialog.Account()->Password();
        Click(dialog.CancelButton());
    });
    window.AddUploadTask();
    EXPECT_EQ(presetUser, kUser);
    EXPECT_EQ(presetPassword, kPassword);
    EXPECT_TRUE(main.added.empty());
}

TEST_F(YouTubeManagerTest, ThumbnailOfAnEarlierListIsDropped)
{
    account.AddVideo(SiteVideo("vidA", "First"));
    account.AddVideo(SiteVideo("vidB", "Second"));
    // vidA's thumbnail is held back until ReleaseHeldBodies, so it is still in flight when the
    // delete re-reads the list.
    site.HoldBody({}, "/vi/vidA/default.jpg", FakeAccountSite::ThumbnailPicture("vidA"));
    TForm_YouTubeManager window(main);
    SignInAndList(window);
    // Deleting vidA reads the list again: vidB is row 0 now.
    window.Grid()->selectionModel()->select(window.Grid()->Model()->index(0, 1),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    messages.answers = {mrYes};
    window.Delete();
    ASSERT_TRUE(QTest::qWaitFor([&] { return RequestsFor("/my_videos").size() == 2 && !window.Busy(); }, kDeadlineMs));
    ASSERT_EQ(window.Grid()->Model()->Text(0, VideoListModel::Vid), "vidB");
    // The single pending fetch is vidA's held one; vidB's has already landed in row 0.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.ThumbnailsPending() == 1; }, kDeadlineMs)); // vidA's, held
    const QImage vidB = window.Grid()->Model()->Picture(0);
    ASSERT_FALSE(vidB.isNull());
    site.ReleaseHeldBodies();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.ThumbnailsPending() == 0; }, kDeadlineMs));
    // The late vidA picture belongs to the earlier list and must not overwrite row 0.
    EXPECT_EQ(window.Grid()->Model()->Picture(0), vidB);
}
