// The account manager's commands.
#include "ui/upload/YouTubeManager.h"

#include "core/app/DataFolder.h"
#include "core/app/Settings.h"
#include "core/download/FetchUrl.h"
#include "core/download/VideoFileName.h"
#include "core/tasks/TaskItem.h"
#include "core/upload/AccountSite.h"
#include "core/upload/WebSession.h"
#include "ui/app/MessageBox.h"
#include "ui/app/ShellActions.h"
#include "ui/app/WindowSkin.h"
#include "ui/tasks/MainWindowLink.h"
#include "ui/upload/AccountFieldsGroup.h"
#include "ui/upload/ChangeVideoInfoDialog.h"
#include "ui/upload/GetNewPasswordDialog.h"
#include "ui/upload/SessionWork.h"
#include "ui/upload/ThumbnailQueue.h"
#include "ui/upload/UploadDialog.h"
#include "ui/upload/VideoListGrid.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

namespace {
// Builds the watch page address of one video through AccountSiteAddress; for the id "abc" the path
// handed over is "/watch?v=abc". OnlineWatch and AddDownloadTask both use it.
QString WatchAddress(const QString& videoId)
{
    return AccountSiteAddress("/watch?v=" + videoId);
}

// The page at the address, or nothing when it could not be read whole.
std::optional<QByteArray> ReadPage(HttpClient& client, const QString& address)
{
    // The body collects in memory. On any failure FetchUrl reports, nothing is returned, so
    // callers keep what they had: List then shows an empty grid, and Edit keeps the values taken
    // from the grid.
    MemorySink body;
    // On the active fetch list, so that Skip in the main window aborts it too.
    if (!FetchUrl(&client, address, body, true))
        return std::nullopt;
    return body.TakeData();
}
} // namespace

// Shows a message box with a single OK button while the skin dims the window, and returns the
// box's result.
int TForm_YouTubeManager::Warn(const QString& text, int kind)
{
    return skin_->WhileDimmed([&] { return ShowMessageBox(text, kind, mbOK); });
}

// Shows a warning and returns false when no sign-in has succeeded. Commands that need the session
// call this first.
bool TForm_YouTubeManager::RequireSignedIn()
{
    if (!signedIn_)
        Warn("Please sign in your YouTube account.", mtWarning);
    return signedIn_;
}

// Ignored while another exchange runs. Both fields are trimmed and checked in turn, and the first
// empty one gets the focus.
void TForm_YouTubeManager::SignIn()
{
    if (Busy())
        return;
    const QString userName = account_->UserName().trimmed();
    const QString password = account_->Password().trimmed();
    if (userName.isEmpty()) {
        Warn("User Name ?", mtWarning);
        account_->UserNameBox()->setFocus();
        return;
    }
    if (password.isEmpty()) {
        Warn("Password ?", mtWarning);
        account_->PasswordField()->setFocus();
        return;
    }
    // Stored before the exchange, so that the completion can clear them again when the site
    // refuses.
    userName_ = userName;
    password_ = password;
    // Every sign-in starts from an empty session.
    cookies_ = std::make_shared<CookieStore>();
    // The worker and the completion share this flag; it stays false when the sign-in call fails.
    auto signedIn = std::make_shared<bool>(false);
    work_->Start(
        cookies_, [signedIn, userName, password](HttpClient& client) { *signedIn = ::SignIn(client, userName, password); },
        [this, signedIn] {
            // After a failed sign-in no stored credentials remain, and the fields are not saved.
            if (!*signedIn) {
                Warn("unable to sign in!", mtInformation);
                userName_.clear();
                password_.clear();
                return;
            }
            account_->SaveOnConfirm();
            EnterSignedIn();
        });
}

// Unlike the other commands, this does not check Busy.
void TForm_YouTubeManager::SignOut()
{
    EnterSignedOut();
}

// Ignored when not signed in or while an exchange runs. The worker fills the shared list, and
// ShowList shows it on the UI thread.
void TForm_YouTubeManager::List()
{
    if (!RequireSignedIn() || Busy())
        return;
    auto entries = std::make_shared<MyVideoEntries>();
    work_->Start(
        cookies_,
        [entries](HttpClient& client) {
            if (const auto page = ReadPage(client, VideoListAddress()))
                *entries = ReadVideoListPage(*page);
        },
        [this, entries] { ShowList(*entries); });
}

void TForm_YouTubeManager::ShowList(const MyVideoEntries& entries)
{
    // The serial is raised first, so a thumbnail of the earlier list that is still in flight fails
    // the check in ShowPicture. DropQueued removes the ones that have not started.
    ++listSerial_;
    thumbnails_->DropQueued();
    // If VideoImg.jpg is missing from the program folder, the placeholder stays a null image.
    QImage placeholder;
    const QString placeholderFile = ProgramFolder() + "VideoImg.jpg";
    if (QFileInfo::exists(placeholderFile))
        placeholder.load(placeholderFile);
    grid_->Model()->SetEntries(entries, placeholder);
    // Queues one fetch per row. Rows with no thumbnail address are skipped in FetchThumbnail and
    // keep the placeholder.
    for (int row = 0; row < entries.size(); ++row)
        FetchThumbnail(row);
    videoCount_->setText("Video Count: " + QString::number(entries.size()));
}

// The fetch is tagged with the current list serial and the row, and ShowPicture gets both back.
void TForm_YouTubeManager::FetchThumbnail(int row)
{
    const QString address = grid_->Model()->Entry(row).ThumbnailAddress;
    if (!address.isEmpty())
        thumbnails_->Fetch(listSerial_, row, address);
}

void TForm_YouTubeManager::ShowPicture(int serial, int row, const QImage& picture)
{
    // A picture for an earlier list has no row here any more.
    if (serial == listSerial_)
        grid_->Model()->SetPicture(row, picture);
}

// Fetches the picture of the focused row again. There is no Busy check, and with no focused row
// (-1) nothing happens.
void TForm_YouTubeManager::RefreshImage()
{
    if (!RequireSignedIn())
        return;
    if (const int row = grid_->FocusedRow(); row >= 0)
        FetchThumbnail(row);
}

void TForm_YouTubeManager::Delete()
{
    if (!RequireSignedIn() || Busy())
        return;
    // Every selected row adds its id to the list to delete.
    const QList<int> rows = grid_->SelectedRows();
    if (rows.isEmpty()) {
        Warn("Not Selected Videos!", mtWarning);
        return;
    }
    QStringList ids;
    for (int row : rows)
        ids.append(grid_->Model()->Entry(row).VideoId);
    // One delete token is sent for the whole batch, and it comes from the last selected row.
    const QString token = grid_->Model()->Entry(rows.last()).DeleteToken;
    const int answer = skin_->WhileDimmed([this] {
        return ShowPlatformMessage(this, mtConfirmation, "Delete These Videos for your selected?", mbYes | mbCancel);
    });
    if (answer != mrYes)
        return;
    // The site's answer says nothing reliable: the list is read again.
    work_->Start(
        cookies_, [joined = ids.join("%2C"), token](HttpClient& client) { DeleteVideo(client, joined, token); },
        [this] { List(); });
}

void TForm_YouTubeManager::Edit()
{
    if (!RequireSignedIn() || Busy())
        return;
    const int row = grid_->FocusedRow();
    if (row < 0)
        return;
    const MyVideoEntry& entry = grid_->Model()->Entry(row);
    // The record starts from the default upload settings and the grid's values. The edit page, if
    // it can be read, then overwrites them through ReadVideoInfoPage.
    auto record = std::make_shared<RYoutubeUploadParameter>(DefaultUploadParameter());
    record->VideoId = entry.VideoId;
    record->Title = entry.Title;
    record->Description = entry.Description;
    record->Privacy = entry.Privacy.trimmed();
    work_->Start(
        cookies_,
        [record](HttpClient& client) {
            if (const auto page = ReadPage(client, VideoEditAddress(record->VideoId)))
                ReadVideoInfoPage(*page, *record);
        },
        [this, record] {
            // The editor opens only after the page has been read, on the UI thread. A save reads
            // the list again.
            const bool saved = skin_->WhileDimmed([&] { return ShowVideoInfoEditor(*record, cookies_, this); });
            if (saved)
                List();
        });
}

// Opens the focused video's watch page through OpenAddress. With no focused row, nothing opens.
void TForm_YouTubeManager::OnlineWatch()
{
    if (!RequireSignedIn())
        return;
    if (const int row = grid_->FocusedRow(); row >= 0)
        OpenAddress(WatchAddress(grid_->Model()->Entry(row).VideoId));
}

void TForm_YouTubeManager::AddDownloadTask()
{
    if (!RequireSignedIn())
        return;
    const int row = grid_->FocusedRow();
    // A row without a video id gets no task.
    if (row < 0 || grid_->Model()->Entry(row).VideoId.isEmpty())
        return;
    const MyVideoEntry& entry = grid_->Model()->Entry(row);
    QString folder = ReadDefaultDownloadPath(CommonVideosFolder());
    // A trailing slash is added so the file name can be appended directly; "/home/u/Videos"
    // becomes "/home/u/Videos/" followed by TitleFileName's name.
    if (!folder.endsWith('/'))
        folder += '/';
    TaskDialogRequest request;
    request.mode = TaskDialogMode::Download;
    auto task = NewTask();
    task->Source = WatchAddress(entry.VideoId);
    task->DownloadFile = folder + TitleFileName(entry.Title, entry.VideoId);
    task->Kind = tkDownload;
    request.newTasks.push_back(std::move(task));
    // Confirmed tasks join the main window's list; the rest are discarded.
    main_.ShowTaskDialog(this, request);
}

void TForm_YouTubeManager::AddUploadTask()
{
    if (!RequireSignedIn())
        return;
    // The dialog fills this list with the stored credentials. The main window receives the tasks
    // only when the dialog is confirmed.
    std::vector<std::unique_ptr<TvdwTaskItem>> tasks;
    const bool confirmed =
        skin_->WhileDimmed([&] { return ShowUploadBatchDialog(tasks, userName_, password_, this); });
    if (confirmed)
        main_.AddConfirmedTasks(std::move(tasks));
}

void TForm_YouTubeManager::ChangePassword()
{
    if (!RequireSignedIn())
        return;
    // After a successful change the window returns to the signed-out state, so the next command
    // needs a new sign-in.
    const bool changed = skin_->WhileDimmed([&] { return ShowChangePasswordDialog(cookies_, userName_, this); });
    if (changed)
        EnterSignedOut();
}

// Clears only the account fields; the signed-in state and the session are left as they are.
void TForm_YouTubeManager::ClearAccount()
{
    account_->ClearUserInfo();
}
