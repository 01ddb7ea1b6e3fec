// The upload dialog's construction and entry points; its behaviour is in
// UploadDialogActions.cpp.
#include "ui/upload/UploadDialog.h"

#include "core/download/VideoCodes.h"
#include "core/tasks/TaskItem.h"
#include "core/tasks/UploadTask.h"
#include "ui/app/DialogTitle.h"
#include "ui/app/FileChooser.h"
#include "ui/app/ImageEx.h"
#include "ui/app/KeyboardAccess.h"
#include "ui/app/ListControls.h"
#include "ui/app/WindowSkin.h"
#include "ui/upload/AccountFieldsGroup.h"
#include "ui/upload/AccountLinks.h"
#include "ui/upload/PageTabs.h"
#include "ui/upload/VideoSettingsPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {
constexpr int kWidth = 960;
constexpr int kHeight = 630;
constexpr int kPageWidth = kWidth - 24;
// The options page gives 36 pixels of its height to the set-default button row; see
// BuildOptionsPage.
constexpr int kPageHeight = 520;
const QString kNoCategory = QStringLiteral("---");

// The single and batch pages each get their own list with the same entries, "---" first.
QComboBox* CategoryChoices(QWidget* parent)
{
    return MakeList(parent, QStringList{kNoCategory} + TableNames(VideoCategoryTable), false);
}

QToolButton* SmallButton(const QString& text, const QString& purpose, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAccessibleName(purpose);
    button->setToolTip(purpose);
    button->setFixedWidth(32);
    return button;
}
} // namespace

// The pages are built before the code at the end, because ShowParameter, LoadOptions and account_
// use controls that the build methods create.
TForm_YouTubeUpload::TForm_YouTubeUpload(const TvdwTaskItem* task, QWidget* parent) : QDialog(parent)
{
    skin_ = new WindowSkin(this, 6, 1);
    setFixedSize(kWidth, kHeight);
    close_ = AddDialogTitle(*skin_, this, "YouTube Upload");

    auto* pages = new QStackedWidget(this);
    pages->setGeometry(12, 62, kPageWidth, kPageHeight);
    // The page order must match the tab captions: index 0 is "Upload Settings", index 1 the
    // options.
    pages->addWidget(BuildSettingsPage());
    pages->addWidget(BuildOptionsPage());
    mainTabs_ = new PageTabs({"Upload Settings", "Broadcasting and Sharing Options"}, 250, pages, this);
    mainTabs_->move(12, 34);

    ok_ = skin_->AddButton(this, "btnOK", {kWidth / 2 - 108, kHeight - 34, 98, 22});
    cancel_ = skin_->AddButton(this, "btnCancel", {kWidth / 2 + 10, kHeight - 34, 98, 22});
    connect(ok_, &TImageEx::Clicked, this, &TForm_YouTubeUpload::Confirm);
    ::SetDefaultButton(this, ok_);
    connect(cancel_, &TImageEx::Clicked, this, &QDialog::reject);
    connect(close_, &TImageEx::Clicked, this, &QDialog::reject);

    // Opening: the account names and the category lists are filled by now.
    if (task) {
        // With a task, its stored parameters and account are shown; SetAccount puts the task's
        // password in after the name, so it replaces a saved one.
        ShowParameter(task->UploadParams);
        account_->SetAccount(task->UserName, task->Password);
    } else {
        LoadOptions();
        // Without a task, the saved options and the default account are shown instead.
        account_->LoadDefaultAccount();
    }
}

QWidget* TForm_YouTubeUpload::BuildSettingsPage()
{
    auto* page = new QWidget;
    page->setObjectName("Default");
    // Layout: account group 118 high, mode tabs at y 126, mode pages from y 152, which is 126 plus
    // the 24-pixel tab plus 2.
    BuildAccountGroup(page)->setGeometry(0, 0, kPageWidth, 118);

    auto* modes = new QStackedWidget(page);
    // Worked: 520 - 152 leaves 368 pixels for the single and batch pages.
    modes->setGeometry(0, 152, kPageWidth, kPageHeight - 152);
    modes->addWidget(BuildSinglePage());
    modes->addWidget(BuildBatchPage());
    // The tab order matches the pages added above: 0 single, 1 batch.
    modeTabs_ = new PageTabs({"Single Upload", "Batch Upload"}, 160, modes, page);
    modeTabs_->move(0, 126);
    return page;
}

QWidget* TForm_YouTubeUpload::BuildAccountGroup(QWidget* parent)
{
    auto* group = new QGroupBox("YouTube Account", parent);
    account_ = new AccountFieldsGroup(group);
    account_->setGeometry(12, 22, 360, 86);
    clearUserInfo_ = skin_->AddButton(group, "btnClearUserInfo", {390, 24, 110, 28});
    // Clearing acts directly on the account fields widget, through ClearUserInfo.
    connect(clearUserInfo_, &TImageEx::Clicked, account_, &AccountFieldsGroup::ClearUserInfo);

    // Worked: the links' left edge is 936 - 220 = 716, and each link is 200 wide.
    AddAccountLinks(group, kPageWidth - 220);
    // "Save my password" belongs to the options memory.
    connect(account_->SavePasswordBox(), &QCheckBox::clicked, this, [this] { saveIni_->click(); });
    return group;
}

QWidget* TForm_YouTubeUpload::BuildSinglePage()
{
    auto* page = new QWidget;
    page->setObjectName("Single Mode");
    auto* form = new QFormLayout(page);
    title_ = new QLineEdit(page);
    title_->setObjectName("Edit_Title");
    tags_ = new QLineEdit(page);
    tags_->setObjectName("Edit_Keyword");
    category_ = CategoryChoices(page);
    category_->setObjectName("ComboBox_Category");
    description_ = new QPlainTextEdit(page);
    description_->setObjectName("Memo_Description");
    description_->setTabChangesFocus(true); // Tab moves on, as in the other fields
    fileName_ = new QLineEdit(page);
    fileName_->setObjectName("Edit_FileName");
    fileName_->setAccessibleName("Video file");
    fileBrowse_ = SmallButton("...", "Choose the video file", page);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(fileName_);
    fileRow->addWidget(fileBrowse_);
    auto* note = new QLabel("Tags are keywords used to help people find your video. (space separated) ", page);
    note->setStyleSheet("color: #606060;");

    form->addRow("Title", title_);
    form->addRow("Tags", tags_);
    form->addRow(QString(), note);
    form->addRow("Video Category", category_);
    form->addRow("Description", description_);
    form->addRow("File Name", fileRow);

    connect(fileBrowse_, &QToolButton::clicked, this, [this] {
        // Only the first chosen name is used; an empty choice leaves the field unchanged.
        const QStringList chosen = ChooseFilesToOpen(this, QString(), false);
        if (!chosen.isEmpty())
            fileName_->setText(chosen.first());
    });
    return page;
}

QWidget* TForm_YouTubeUpload::BuildBatchPage()
{
    auto* page = new QWidget;
    page->setObjectName("Batch Mode");
    auto* form = new QFormLayout(page);
    tagsB_ = new QLineEdit(page);
    tagsB_->setObjectName("Edit_KeywordB");
    categoryB_ = CategoryChoices(page);
    categoryB_->setObjectName("ComboBox_CategoryB");
    descriptionB_ = new QPlainTextEdit(page);
    descriptionB_->setObjectName("Memo_DescriptionB");
    descriptionB_->setTabChangesFocus(true);
    // The fixed height leaves the rest of the batch page to the file list.
    descriptionB_->setFixedHeight(70);
    files_ = new QTreeWidget(page);
    files_->setObjectName("ListView_Files");
    files_->setAccessibleName("File List");
    files_->setRootIsDecorated(false);
    // Extended selection lets several rows be removed in one click.
    files_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    files_->setHeaderLabels({"Video File Name", "File Size"});
    files_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The name column takes the spare width; the size column stays 100 pixels.
    files_->header()->setStretchLastSection(false);
    files_->header()->resizeSection(1, 100);
    addFiles_ = SmallButton("+", "Add files", page);
    removeFiles_ = SmallButton("-", "Remove the selected files", page);
    auto* fileButtons = new QVBoxLayout;
    fileButtons->addWidget(addFiles_);
    fileButtons->addWidget(removeFiles_);
    fileButtons->addStretch();
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(files_);
    fileRow->addLayout(fileButtons);

    form->addRow("Tags", tagsB_);
    form->addRow("Video Category", categoryB_);
    form->addRow("Description", descriptionB_);
    form->addRow("File List", fileRow);

    connect(addFiles_, &QToolButton::clicked, this, [this] { AddFiles(ChooseFilesToOpen(this, QString(), true)); });
    connect(removeFiles_, &QToolButton::clicked, this, &TForm_YouTubeUpload::RemoveSelectedFiles);
    return page;
}

QWidget* TForm_YouTubeUpload::BuildOptionsPage()
{
    auto* page = new QWidget;
    page->setObjectName("YouTube Options");
    options_ = new VideoSettingsPages(page);
    options_->setGeometry(0, 0, kPageWidth, kPageHeight - 36);
    setDefault_ = skin_->AddButton(page, "btnSetDefault", {kPageWidth - 110, kPageHeight - 32, 110, 28});
    // Both are hidden: option clicks and "Save my password" clicks reach SaveOptions only through
    // saveIni_->click(), and LoadOptions is reached through loadIni_.
    saveIni_ = new QPushButton("Save To INI", page);
    saveIni_->hide();
    loadIni_ = new QPushButton("Load From INI", page);
    loadIni_->hide();

    // Every choice click saves the options at once.
    connect(options_, &VideoSettingsPages::ChoiceClicked, this, [this] { saveIni_->click(); });
    connect(saveIni_, &QPushButton::clicked, this, &TForm_YouTubeUpload::SaveOptions);
    connect(loadIni_, &QPushButton::clicked, this, &TForm_YouTubeUpload::LoadOptions);
    connect(setDefault_, &TImageEx::Clicked, this, &TForm_YouTubeUpload::SetDefaultOptions);
    return page;
}

bool ShowUploadDialog(TvdwTaskItem& task, QWidget* parent)
{
    TForm_YouTubeUpload dialog(&task, parent);
    // Accepted without any record counts as not accepted; only the first record fills the task, in
    // place.
    if (dialog.exec() != QDialog::Accepted || dialog.Records().empty())
        return false;
    FillUploadTask(task, dialog.AccountUserName(), dialog.AccountPassword(), dialog.Records().front());
    return true;
}

bool ShowUploadBatchDialog(std::vector<std::unique_ptr<TvdwTaskItem>>& tasks, const QString& userName,
                           const QString& password, QWidget* parent)
{
    TForm_YouTubeUpload dialog(nullptr, parent);
    // Called after construction, so it replaces the default account the constructor loaded; an
    // empty name keeps that default.
    if (!userName.isEmpty())
        dialog.PresetAccount(userName, password);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // One new task per record, appended; tasks already in the vector are left untouched.
    for (const RYoutubeUploadParameter& record : dialog.Records()) {
        auto task = NewTask();
        FillUploadTask(*task, dialog.AccountUserName(), dialog.AccountPassword(), record);
        tasks.push_back(std::move(task));
    }
    return true;
}
