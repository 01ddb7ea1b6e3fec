// The account manager's construction and states; its commands are in
// YouTubeManagerCommands.cpp.
#include "ui/upload/YouTubeManager.h"

#include "ui/app/DialogTitle.h"
#include "ui/app/ImageEx.h"
#include "ui/app/WindowSkin.h"
#include "ui/upload/AccountFieldsGroup.h"
#include "ui/upload/AccountLinks.h"
#include "ui/upload/SessionWork.h"
#include "ui/upload/ThumbnailQueue.h"
#include "ui/upload/VideoListGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Fixed window size; every area below is placed with absolute geometry worked out from these two
// values.
constexpr int kWidth = 980;
constexpr int kHeight = 680;
const QColor kSignedOutColour(Qt::red);
const QColor kSignedInColour(0x80, 0xff, 0x80); // colour value 8454016
// The size of every skin button; translated() moves this rectangle to each button's position.
const QRect kButton(0, 0, 110, 28);
} // namespace

TForm_YouTubeManager::TForm_YouTubeManager(MainWindowLink& main, QWidget* parent)
    : QWidget(parent, Qt::Window), main_(main), cookies_(std::make_shared<CookieStore>())
{
    skin_ = new WindowSkin(this, 6, 1);
    setFixedSize(kWidth, kHeight);
    TImageEx* close = AddDialogTitle(*skin_, this, "YouTube Manager");
    connect(close, &TImageEx::Clicked, this, &QWidget::close);
    work_ = new SessionWork(this);
    connect(work_, &SessionWork::Finished, this, &TForm_YouTubeManager::SessionIdle);
    thumbnails_ =
        new ThumbnailQueue({VideoListModel::kPictureWidth, VideoListModel::kPictureHeight}, this);
    connect(thumbnails_, &ThumbnailQueue::PictureArrived, this, &TForm_YouTubeManager::ShowPicture);

    // The areas are built before the account is filled and the signed-out state entered, because
    // EnterSignedOut uses the buttons, grid and labels they create.
    BuildAccountArea();
    BuildListArea();
    BuildCommandBar();

    account_->RefillNames();
    account_->LoadDefaultAccount();
    EnterSignedOut();
}

// Joins the workers before the widgets they report to go away.
TForm_YouTubeManager::~TForm_YouTubeManager()
{
    delete thumbnails_;
    delete work_;
}

void TForm_YouTubeManager::BuildAccountArea()
{
    auto* group = new QGroupBox("YouTube Account", this);
    // Sits just below the title bar, with 12-pixel margins on both sides.
    group->setGeometry(12, kDialogTitleHeight + 8, kWidth - 24, 118);
    account_ = new AccountFieldsGroup(group);
    account_->setGeometry(12, 22, 360, 86);

    // Each button is created on the group, wired to its command and registered by name in
    // buttons_, where Button() and the state methods look it up.
    const auto addButton = [this, group](const QString& name, int x, int y, void (TForm_YouTubeManager::*command)()) {
        TImageEx* button = skin_->AddButton(group, name, kButton.translated(x, y));
        connect(button, &TImageEx::Clicked, this, command);
        buttons_.insert(name, button);
    };
    addButton("btnSignIn", 390, 24, &TForm_YouTubeManager::SignIn);
    // Shares the sign-in button's position; each state method shows one of the two and hides the
    // other.
    addButton("btnSignOut", 390, 24, &TForm_YouTubeManager::SignOut);
    addButton("btnChangePW", 390, 60, &TForm_YouTubeManager::ChangePassword);
    addButton("btnClearUserInfo", 510, 24, &TForm_YouTubeManager::ClearAccount);

    AddAccountLinks(group, group->width() - 220);

    signState_ = new QLabel("No Login", this);
    signState_->setObjectName("Label_SignState");
    // Plain text, so a user name in the signed-in message is never read as markup.
    signState_->setTextFormat(Qt::PlainText);
    signState_->setGeometry(12, kDialogTitleHeight + 130, kWidth - 24, 20);
    // A dark strip, so that the light green of the signed-in state reads.
    signState_->setAutoFillBackground(true);
    QPalette strip = signState_->palette();
    strip.setColor(QPalette::Window, QColor(0x30, 0x38, 0x44));
    signState_->setPalette(strip);
}

void TForm_YouTubeManager::BuildListArea()
{
    auto* group = new QGroupBox("Your Video List on YouTube", this);
    // The list fills the height from here down to 48 pixels above the window's bottom, leaving
    // room for the command bar at kHeight - 40.
    const int top = kDialogTitleHeight + 156;
    group->setGeometry(12, top, kWidth - 24, kHeight - top - 48);
    auto* layout = new QVBoxLayout(group);
    grid_ = new VideoListGrid(group);
    grid_->setAccessibleName(group->title());
    layout->addWidget(grid_);

    gridMenu_ = new QMenu(this);
    connect(gridMenu_->addAction("Refresh Image"), &QAction::triggered, this, &TForm_YouTubeManager::RefreshImage);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { gridMenu_->popup(grid_->viewport()->mapToGlobal(at)); });
}

void TForm_YouTubeManager::BuildCommandBar()
{
    const int y = kHeight - 40;
    videoCount_ = new QLabel("Video Count: 0", this);
    videoCount_->setObjectName("Label_VideoCountStr");
    videoCount_->setGeometry(16, y, 200, 28);
    const std::pair<const char*, void (TForm_YouTubeManager::*)()> commands[] = {
        {"btnMyYoutubeUploadedVideos", &TForm_YouTubeManager::List},
        {"btnDelete", &TForm_YouTubeManager::Delete},
        {"btnEdit", &TForm_YouTubeManager::Edit},
        {"btnAddDownloadTask", &TForm_YouTubeManager::AddDownloadTask},
        {"btnOnlineWatch", &TForm_YouTubeManager::OnlineWatch},
        {"btnAddUploadTask", &TForm_YouTubeManager::AddUploadTask},
    };
    // Right-aligns the row: six buttons of 110 with 6 pixels of spacing take 696 pixels, so x
    // starts at 980 - 12 - 696 = 272 and the last button ends at 962.
    int x = kWidth - 12 - int(std::size(commands)) * (kButton.width() + 6);
    for (const auto& [name, command] : commands) {
        TImageEx* button = skin_->AddButton(this, name, kButton.translated(x, y));
        connect(button, &TImageEx::Clicked, this, command);
        buttons_.insert(name, button);
        x += kButton.width() + 6;
    }
}

TImageEx* TForm_YouTubeManager::Button(const QString& name) const
{
    // Null for a name that was never registered.
    return buttons_.value(name);
}

bool TForm_YouTubeManager::Busy() const
{
    return work_->Busy();
}

int TForm_YouTubeManager::ThumbnailsPending() const
{
    return thumbnails_->Pending();
}

void TForm_YouTubeManager::EnterSignedOut()
{
    account_->UserNameBox()->setEnabled(true);
    account_->PasswordField()->setEnabled(true);
    // Both names were registered in BuildAccountArea.
    buttons_["btnSignIn"]->show();
    buttons_["btnSignOut"]->hide();
    // listSerial_ changes each time the list is dropped here, alongside discarding the queued
    // thumbnails and emptying the grid.
    ++listSerial_;
    thumbnails_->DropQueued();
    grid_->Model()->Clear();
    videoCount_->setText("Video Count: 0");
    // Only the kept account is cleared; the fields stay editable with their contents.
    userName_.clear();
    password_.clear();
    // Signing out forgets the session here only; the site is not told.
    cookies_ = std::make_shared<CookieStore>();
    signState_->setText("  Note: please sign in with your account details.");
    QPalette colours = signState_->palette();
    colours.setColor(QPalette::WindowText, kSignedOutColour);
    signState_->setPalette(colours);
    signedIn_ = false;
}

void TForm_YouTubeManager::EnterSignedIn()
{
    account_->UserNameBox()->setEnabled(false);
    account_->PasswordField()->setEnabled(false);
    buttons_["btnSignOut"]->show();
    buttons_["btnSignIn"]->hide();
    // The sign-in time is written in the system locale's short date and time formats.
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    // userName_ must already hold the account name when this is called; it is shown as it stands.
    signState_->setText("  state: login. current account: " + userName_ + ", login time: "
                        + locale.toString(now.date(), QLocale::ShortFormat) + " "
                        + locale.toString(now.time(), QLocale::ShortFormat));
    QPalette colours = signState_->palette();
    colours.setColor(QPalette::WindowText, kSignedInColour);
    signState_->setPalette(colours);
    signedIn_ = true;
}

QWidget* NewYouTubeManager(MainWindowLink& main)
{
    auto* manager = new TForm_YouTubeManager(main);
    // Centres the window on the available area of its screen.
    manager->move(manager->screen()->availableGeometry().center() - manager->rect().center());
    // The window has no parent, so it is scheduled for deletion when the application is about to
    // quit.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, manager, &QObject::deleteLater);
    return manager;
}
