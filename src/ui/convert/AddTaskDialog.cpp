// The add task dialog's construction; its behaviour is in AddTaskDialogRules.cpp.
#include "ui/convert/AddTaskDialog.h"

#include "core/app/PathText.h"
#include "core/convert/OutputFormats.h"
#include "core/download/VideoSites.h"
#include "core/tasks/TaskItem.h"
#include "ui/app/BrowseForFolder.h"
#include "ui/app/DialogTitle.h"
#include "ui/app/FileChooser.h"
#include "ui/app/ImageEx.h"
#include "ui/app/KeyboardAccess.h"
#include "ui/app/ListControls.h"
#include "ui/app/PlainText.h"
#include "ui/app/ShellActions.h"
#include "ui/app/SkinImage.h"
#include "ui/app/TextLink.h"
#include "ui/app/WindowSkin.h"
#include "ui/convert/ConversionSettingsDialog.h"
#include "ui/upload/AccountFieldsGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Fixed client size of the dialog, in pixels.
constexpr int kWidth = 680;
constexpr int kHeight = 548;
// The page area spans y 90 to 390; the output rows start 8 pixels below it.
constexpr int kPagesTop = 90;
constexpr int kPagesHeight = 300;
const QColor kLinkHover(0xff, 0x80, 0x00); // 33023


// A site name that opens the site's home page: black, orange under the
// mouse; a link to the keyboard and assistive tools too.
class SiteLink : public TextLink {
public:
    SiteLink(const QString& text, const QString& address, QWidget* parent) : TextLink(text, parent)
    {
        // Bold in the parent's font, replacing TextLink's 11-pixel font, then black with the
        // orange hover colour instead of an underline.
        QFont bold = parent->font();
        bold.setBold(true);
        setFont(bold);
        SetColours(Qt::black, kLinkHover);
        // The address is captured by value, so the link keeps working after the sites table it
        // came from is gone.
        connect(this, &TextLink::Clicked, this, [address] { OpenAddress(address); });
    }
};

QToolButton* BrowseButton(QWidget* parent, const QRect& geometry, const QString& purpose)
{
    auto* button = new QToolButton(parent);
    // The button shows only "...", so its purpose goes into the accessible name and tooltip.
    button->setText("...");
    button->setAccessibleName(purpose);
    button->setToolTip(purpose);
    button->setGeometry(geometry);
    return button;
}
} // namespace

TForm_AddTask::TForm_AddTask(QWidget* parent) : QDialog(parent)
{
    // Corner ellipse 6 and mask growth 1; the skin also makes the dialog frameless.
    skin_ = new WindowSkin(this, 6, 1);
    setFixedSize(kWidth, kHeight);
    close_ = AddDialogTitle(*skin_, this, "Add Task");
    // The conversion settings window is created once here and only shown and raised by the
    // advanced button, so its state lasts as long as this dialog.
    settings_ = new TForm_VCS(this);

    // The builders use skin_ for their buttons, so they run after it is created.
    BuildChoice();
    pages_ = new QStackedWidget(this);
    pages_->setGeometry(10, kPagesTop, kWidth - 20, kPagesHeight);
    // The web page is added first, so it is index 0 and the local file page index 1.
    pages_->addWidget(BuildWebPage());
    pages_->addWidget(BuildLocalPage());
    BuildOutput();

    // OK and Cancel sit 20 pixels apart around the centre: OK spans x 232 to 330 and Cancel 350 to
    // 448, both at y 512.
    ok_ = skin_->AddButton(this, "btnOK", {kWidth / 2 - 108, kHeight - 36, 98, 22});
    cancel_ = skin_->AddButton(this, "btnCancel", {kWidth / 2 + 10, kHeight - 36, 98, 22});
    connect(ok_, &TImageEx::Clicked, this, &TForm_AddTask::Confirm);
    SetDefaultButton(this, ok_);
    connect(cancel_, &TImageEx::Clicked, this, &QDialog::reject);
    // The title bar's close button rejects just like Cancel.
    connect(close_, &TImageEx::Clicked, this, &QDialog::reject);
}

TForm_AddTask::~TForm_AddTask() = default;

void TForm_AddTask::BuildChoice()
{
    title_ = PlainTextLabel("Task", this, {16, 34, 400, 24});
    QFont big = title_->font();
    big.setBold(true);
    big.setPixelSize(16);
    title_->setFont(big);
    SetTextColour(title_, QColor(0x1c, 0x2c, 0x40));
    selectDownload_ = new QRadioButton("Video Download", this);
    selectDownload_->setGeometry(16, 62, 150, 22);
    selectConvert_ = new QRadioButton("Video Convert", this);
    selectConvert_->setGeometry(176, 62, 150, 22);
    // Download is the initial choice.
    selectDownload_->setChecked(true);
    // clicked fires only on user clicks, not on setChecked, so the page rule runs when the user
    // switches the choice.
    connect(selectDownload_, &QRadioButton::clicked, this, &TForm_AddTask::ApplyPageRule);
    connect(selectConvert_, &QRadioButton::clicked, this, &TForm_AddTask::ApplyPageRule);
}

QWidget* TForm_AddTask::BuildWebPage()
{
    // Created without a parent; addWidget in the constructor reparents it to the stacked widget.
    auto* page = new QWidget;
    page->setObjectName("WebURL");
    auto* group = new QGroupBox("Video URL", page);
    group->setGeometry(0, 0, kWidth - 20, 146);
    address_ = new QComboBox(group);
    address_->setObjectName("Edit_URL");
    address_->setEditable(true);
    // Typed addresses are never added to the list by the combo box itself.
    address_->setInsertPolicy(QComboBox::NoInsert);
    address_->setGeometry(10, 24, kWidth - 170, 26);
    clearHistory_ = skin_->AddButton(group, "btnClearAllURL", {kWidth - 150, 23, 110, 28});
    verdict_ = PlainTextLabel("...", group, {10, 54, 500, 18});
    // Red text, placed just under the address field.
    SetTextColour(verdict_, Qt::red);

    const struct {
        const char* name;
        QString home;
        QString example;
    } sites[] = {
        {"YouTube", "http://" + YouTubeHost() + "/", "http://" + YouTubeHost() + "/watch?v=VideoId"},
        {"Google", "http://video." + GoogleDomain() + "/", "http://video." + GoogleDomain() + "/videoplay?docid=123"},
        {"Yahoo", "http://video." + YahooDomain() + "/", "http://video." + YahooDomain() + "/watch/123/456"},
    };
    // Example rows start at y 76 and step by 21: 76, 97 and 118, the last ending at 136 inside the
    // 146-pixel group.
    int y = 76;
    for (const auto& site : sites) {
        auto* link = new SiteLink(site.name, site.home, group);
        link->setObjectName(QString("Label_%1URL").arg(site.name));
        link->setGeometry(10, y, 70, 18);
        // Only the site name is a link; the example stays a plain grey label.
        SetTextColour(PlainTextLabel("e.g. " + site.example, group, {84, y, 430, 18}), QColor(0x60, 0x60, 0x60));
        y += 21;
    }

    accountGroup_ = new QGroupBox(
        "YouTube Account ( this is optional; please sign in before you can start download videos from YouTube ) ",
        page);
    accountGroup_->setObjectName("GroupBox_YouTubrAccount");
    // Placed below the address group and hidden when the dialog is built.
    accountGroup_->setGeometry(0, 152, kWidth - 20, 146);
    auto* layout = new QVBoxLayout(accountGroup_);
    account_ = new AccountFieldsGroup(accountGroup_);
    layout->addWidget(account_);
    auto* note = new QLabel("*Please input your user name and password if you wanted to download adult-related videos.",
                            accountGroup_);
    note->setWordWrap(true);
    SetTextColour(note, QColor(0x60, 0x60, 0x60));
    layout->addWidget(note);
    accountGroup_->hide();

    // editTextChanged fires on every keystroke and also when an entry is picked from the list.
    connect(address_, &QComboBox::editTextChanged, this, &TForm_AddTask::CheckAddress);
    connect(clearHistory_, &TImageEx::Clicked, this, &TForm_AddTask::ClearHistory);
    return page;
}

QWidget* TForm_AddTask::BuildLocalPage()
{
    auto* page = new QWidget;
    page->setObjectName("LocalFile");
    auto* group = new QGroupBox("Specify a Video File", page);
    group->setGeometry(0, 0, kWidth - 20, kPagesHeight - 2);
    inputFile_ = new QLineEdit(group);
    inputFile_->setObjectName("Edit_LocalVideoFileName");
    inputFile_->setGeometry(10, 24, kWidth - 90, 24);
    inputBrowse_ = BrowseButton(group, {kWidth - 72, 24, 40, 24}, "Choose the video file");
    mediaSummary_ = new QPlainTextEdit(group);
    mediaSummary_->setObjectName("Memo_InfileInfo");
    mediaSummary_->setReadOnly(true);
    mediaSummary_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The summary fills the rest of the group: 232 pixels tall from y 56, ending at 288 inside the
    // 298-pixel group.
    mediaSummary_->setGeometry(10, 56, kWidth - 40, kPagesHeight - 68);

    connect(inputFile_, &QLineEdit::textChanged, this, &TForm_AddTask::InputFileChanged);
    connect(inputBrowse_, &QToolButton::clicked, this, [this] {
        // The chooser starts in the folder of the current text; only the first chosen file is
        // used, and cancelling leaves the field alone.
        const QStringList chosen = ChooseFilesToOpen(this, FolderPart(inputFile_->text()), false);
        if (!chosen.isEmpty())
            inputFile_->setText(chosen.first());
    });
    return page;
}

void TForm_AddTask::BuildOutput()
{
    // 398: eight pixels below the page area, which ends at 390.
    const int top = kPagesTop + kPagesHeight + 8;
    convert_ = new QCheckBox("Convert Video", this);
    convert_->setGeometry(16, top + 3, 120, 22);
    QLabel* formatLabel = PlainTextLabel("Output format", this, {146, top + 3, 90, 22});
    formats_ = MakeList(this, OutputFormatList(), false);
    // The label is tied to the list as its buddy.
    formatLabel->setBuddy(formats_);
    formats_->setObjectName("ComboBox_FileExt");
    // The format list runs from x 236 to 540, leaving room for the 110-pixel advanced button at
    // 560.
    formats_->setGeometry(236, top + 2, kWidth - 376, 24);
    advanced_ = skin_->AddButton(this, "btnASet", {kWidth - 120, top, 110, 28});
    PlainTextLabel("Save to", this, {16, top + 40, 64, 22});
    folder_ = new QLineEdit(this);
    folder_->setObjectName("Edit_VideoDescFolder");
    folder_->setAccessibleName("Save to");
    folder_->setGeometry(84, top + 39, kWidth - 84 - 58, 24);
    folderBrowse_ = BrowseButton(this, {kWidth - 50, top + 39, 40, 24}, "Choose the folder");
    PlainTextLabel("File name", this, {16, top + 72, 64, 22});
    fileName_ = new QLineEdit(this);
    fileName_->setObjectName("Edit_VideoDescFileName");
    fileName_->setAccessibleName("File name");
    fileName_->setGeometry(84, top + 71, kWidth - 84 - 58, 24);

    connect(convert_, &QCheckBox::clicked, this, &TForm_AddTask::ApplyConvertRule);
    connect(formats_, &QComboBox::currentIndexChanged, this, &TForm_AddTask::FormatChanged);
    // Its hover picture only while it can be used.
    connect(advanced_, &TImageEx::MouseEnter, this, [](TImageEx* button) {
        // This runs after AddButton's own MouseEnter handler, which was connected first and loads
        // the hover picture, so a disabled button is put back to its normal picture.
        if (!button->isEnabled())
            LoadSkinImage(button, "btnASet1");
    });
    connect(advanced_, &TImageEx::Clicked, this, [this] {
        settings_->show();
        // The same settings window is reused; raise brings it forward if it is already open.
        settings_->raise();
    });
    connect(folderBrowse_, &QToolButton::clicked, this, [this] {
        QString folder = folder_->text();
        // The current folder is passed in, and the field changes only when BrowseForFolder returns
        // true.
        if (BrowseForFolder("Select Output Directory!", QString(), folder))
            folder_->setText(folder);
    });
}

std::unique_ptr<TvdwTaskItem> TForm_AddTask::TakeCreatedTask()
{
    // Moves the task out, leaving the dialog empty, so a second call returns null.
    return std::move(created_);
}

bool ShowTaskDialog(TvdwTaskItem* task, int mode, QWidget* parent)
{
    TForm_AddTask dialog(parent);
    // The existing task is handed to Open; the result says only whether the user accepted.
    dialog.Open(task, mode);
    return dialog.exec() == QDialog::Accepted;
}

bool ShowTaskDialog(std::unique_ptr<TvdwTaskItem>& task, int mode, QWidget* parent)
{
    TForm_AddTask dialog(parent);
    dialog.Open(task.get(), mode);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // A caller that passed a task keeps it; only an empty pointer receives the task the dialog
    // created.
    if (!task)
        task = dialog.TakeCreatedTask();
    return true;
}
