/*
 * Builds and runs the dialog that edits a video already on the site. Two stacked pages, the text
 * fields and the broadcasting options, are switched by PageTabs and filled from the record the
 * dialog opened with. Update reads the controls into an UploadEntry and checks it. On success it
 * hands a record built from the entry and the opened record to SessionWork, which saves it on a
 * worker thread with the shared cookie store. The completion then runs on the UI thread and either
 * accepts the dialog or reports the failure.
 */
#include "ui/upload/ChangeVideoInfoDialog.h"

#include "core/download/VideoCodes.h"
#include "core/upload/WebSession.h"
#include "ui/app/DialogTitle.h"
#include "ui/app/ImageEx.h"
#include "ui/app/KeyboardAccess.h"
#include "ui/app/ListControls.h"
#include "ui/app/MessageBox.h"
#include "ui/app/WindowSkin.h"
#include "ui/upload/PageTabs.h"
#include "ui/upload/SessionWork.h"
#include "ui/upload/VideoSettingsPages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>

namespace {
constexpr int kWidth = 960;
constexpr int kHeight = 600;
// Leaves 12 pixels on each side; the pages start at y 62, below the tabs placed at y 34.
constexpr int kPageWidth = kWidth - 24;
constexpr int kPageHeight = 490;
// First entry of the category list, selected when a record's category code has no name in
// VideoCategoryTable.
const QString kNoCategory = QStringLiteral("---");

VideoSettingsCaptions EditorCaptions()
{
    VideoSettingsCaptions captions;
    captions.DateGroup = "Date Options";
    captions.Broadcast = {"Public Share your video with the world! (Recommended)",
                          "Private Viewable by you and up to 25 other people"};
    return captions;
}
} // namespace

TForm_ChangeVideoInfo::TForm_ChangeVideoInfo(const RYoutubeUploadParameter& record,
                                             std::shared_ptr<CookieStore> cookies, QWidget* parent)
    : QDialog(parent), opened_(record), cookies_(std::move(cookies))
{
    skin_ = new WindowSkin(this, 6, 1);
    setFixedSize(kWidth, kHeight);
    close_ = AddDialogTitle(*skin_, this, "Change Video Information");
    work_ = new SessionWork(this);

    auto* pages = new QStackedWidget(this);
    pages->setGeometry(12, 62, kPageWidth, kPageHeight);
    pages->addWidget(BuildSettingPage());
    auto* optionsPage = new QWidget;
    optionsPage->setObjectName("YouTube Options");
    options_ = new VideoSettingsPages(optionsPage, EditorCaptions());
    options_->setGeometry(0, 0, kPageWidth, kPageHeight);
    pages->addWidget(optionsPage);
    tabs_ = new PageTabs({"Upload Setting", "Broadcasting and Sharing Options"}, 250, pages, this);
    tabs_->move(12, 34);

    update_ = skin_->AddButton(this, "btnUpdate", {kWidth / 2 - 108, kHeight - 34, 98, 22});
    cancel_ = skin_->AddButton(this, "btnCancel", {kWidth / 2 + 10, kHeight - 34, 98, 22});
    connect(update_, &TImageEx::Clicked, this, &TForm_ChangeVideoInfo::Update);
    SetDefaultButton(this, update_);
    connect(cancel_, &TImageEx::Clicked, this, &QDialog::reject);
    connect(close_, &TImageEx::Clicked, this, &QDialog::reject);

    // These pointers are set inside BuildSettingPage, which ran in the addWidget call above;
    // filling them any earlier would use uninitialised pointers.
    tags_->setText(record.Keywords);
    title_->setText(record.Title);
    description_->setPlainText(record.Description);
    const QString category = NameByCode(VideoCategoryTable, record.Category);
    // An unknown or empty category code gives an empty name and selects "---".
    ShowInList(category_, category.isEmpty() ? kNoCategory : category);
    options_->ShowParameter(record);
    // Activate also sets the stacked widget's index, so the text page is shown first.
    tabs_->Activate(0);
}

QWidget* TForm_ChangeVideoInfo::BuildSettingPage()
{
    auto* page = new QWidget;
    page->setObjectName("Default");
    auto* form = new QFormLayout(page);
    title_ = new QLineEdit(page);
    title_->setObjectName("Edit_Title");
    tags_ = new QLineEdit(page);
    tags_->setObjectName("Edit_Keyword");
    // "---" takes index 0, so the table's names start at index 1 in this list.
    category_ = MakeList(page, QStringList{kNoCategory} + TableNames(VideoCategoryTable), false);
    category_->setObjectName("ComboBox_Category");
    description_ = new QPlainTextEdit(page);
    description_->setObjectName("Memo_Description");
    description_->setTabChangesFocus(true); // Tab moves on, as in the other fields
    auto* note = new QLabel("Tags are keywords used to help people find your video. (space separated) ", page);
    note->setStyleSheet("color: red;");
    form->addRow("Title", title_);
    form->addRow("Tags", tags_);
    form->addRow(QString(), note);
    form->addRow("Video Category", category_);
    form->addRow("Description", description_);
    return page;
}

bool TForm_ChangeVideoInfo::Busy() const
{
    return work_->Busy();
}

UploadEntry TForm_ChangeVideoInfo::Entry() const
{
    UploadEntry entry;
    entry.Title = title_->text();
    entry.Keywords = tags_->text();
    entry.Category = ListText(category_);
    entry.Description = description_->toPlainText();
    options_->ReadInto(entry.Options);
    return entry;
}

// Any problem other than Title, Tags or Category, None included, falls through to the description
// box.
QWidget* TForm_ChangeVideoInfo::ControlOf(UploadProblem problem) const
{
    switch (problem) {
    case UploadProblem::Title:
        return title_;
    case UploadProblem::Tags:
        return tags_;
    case UploadProblem::Category:
        return category_;
    default:
        return description_;
    }
}

void TForm_ChangeVideoInfo::Update()
{
    // A second click while the save runs is ignored here; Start would refuse it as well.
    if (work_->Busy())
        return;
    const UploadEntry entry = Entry();
    const UploadProblem problem = CheckVideoInfoEntry(entry);
    if (problem != UploadProblem::None) {
        // The warning runs while the skin is dimmed. Tab 0 holds every control that ControlOf can
        // return, so it is activated before the focus is set.
        skin_->WhileDimmed([&] { return ShowMessageBox(UploadProblemMessage(problem), mtWarning, mbOK); });
        tabs_->Activate(0);
        ControlOf(problem)->setFocus();
        return;
    }
    // The worker writes the flag and the completion reads it after the exchange has returned; the
    // shared_ptr keeps it alive for both.
    auto saved = std::make_shared<bool>(false);
    work_->Start(
        cookies_,
        [saved, record = ReadVideoInfoEntry(entry, opened_)](HttpClient& client) {
            *saved = SaveVideoInfo(client, record);
        },
        [this, saved] {
            if (*saved) {
                // Accepting ends exec in ShowVideoInfoEditor with Accepted, which it reports as
                // true.
                accept();
                return;
            }
            skin_->WhileDimmed([this] { return ShowPlatformMessage(this, mtWarning, "update failed!", mbOK); });
        });
}

bool ShowVideoInfoEditor(const RYoutubeUploadParameter& record, std::shared_ptr<CookieStore> cookies,
                         QWidget* parent)
{
    // The dialog lives on the stack; its SessionWork child goes with it, disconnecting a save
    // still running and dropping its completion.
    TForm_ChangeVideoInfo dialog(record, std::move(cookies), parent);
    return dialog.exec() == QDialog::Accepted;
}
