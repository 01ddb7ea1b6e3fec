// The upload dialog's behaviour: showing records, the options memory, the
// file list and confirming.
#include "ui/upload/UploadDialog.h"

#include "core/app/FileSize.h"
#include "core/download/VideoCodes.h"
#include "core/upload/VideoSettings.h"
#include "ui/app/ListControls.h"
#include "ui/app/MessageBox.h"
#include "ui/app/WindowSkin.h"
#include "ui/upload/AccountFieldsGroup.h"
#include "ui/upload/PageTabs.h"
#include "ui/upload/VideoSettingsPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace {
// Maps a category code to its display name through VideoCategoryTable; a code with no name, empty
// included, gives "---" instead of an empty text.
QString CategoryName(const QString& code)
{
    const QString name = NameByCode(VideoCategoryTable, code);
    return name.isEmpty() ? QStringLiteral("---") : name;
}
} // namespace

// Only stores the account and raises the flag; the fields are filled later by showEvent, so a
// preset can be given before the dialog is shown.
void TForm_YouTubeUpload::PresetAccount(const QString& userName, const QString& password)
{
    presetAccount_ = true;
    presetUserName_ = userName;
    presetPassword_ = password;
}

// The preset is applied after the base show handling and the flag is then cleared, so a later hide
// and show keeps what the user typed instead of putting the preset back.
void TForm_YouTubeUpload::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (presetAccount_)
        account_->SetAccount(presetUserName_, presetPassword_);
    presetAccount_ = false;
}

// Fills only the single-upload page and the options from the record; the batch fields and the file
// list are left as they are.
void TForm_YouTubeUpload::ShowParameter(const RYoutubeUploadParameter& record)
{
    tags_->setText(record.Keywords);
    title_->setText(record.Title);
    description_->setPlainText(record.Description);
    fileName_->setText(record.VideoFile);
    ShowInList(category_, CategoryName(record.Category));
    options_->ShowParameter(record);
}

// Reads both pages whatever the mode is; Batch only records whether the second mode tab (index 1)
// is active, and the options are read into the entry last.
UploadEntry TForm_YouTubeUpload::Entry() const
{
    UploadEntry entry;
    entry.UserName = account_->UserName();
    entry.Password = account_->Password();
    entry.Batch = modeTabs_->Active() == 1;
    entry.Title = title_->text();
    entry.Keywords = tags_->text();
    entry.Category = ListText(category_);
    entry.Description = description_->toPlainText();
    entry.VideoFile = fileName_->text();
    entry.KeywordsB = tagsB_->text();
    entry.CategoryB = ListText(categoryB_);
    entry.DescriptionB = descriptionB_->toPlainText();
    entry.Files = ListedFiles();
    options_->ReadInto(entry.Options);
    return entry;
}

// Does nothing while hidden, so filling the controls before the dialog is shown never writes the
// INI file. The saved record is the one built from the single-upload fields, together with the
// save-password box.
void TForm_YouTubeUpload::SaveOptions()
{
    if (!isVisible())
        return;
    SaveUploadOptions(ReadSingleUpload(Entry()), account_->SavePasswordBox()->isChecked());
}

void TForm_YouTubeUpload::LoadOptions()
{
    // Starts true; the value left in it after LoadUploadOptions becomes the check state of the
    // save-password box.
    bool autoSave = true;
    const RYoutubeUploadParameter record = LoadUploadOptions(autoSave);
    account_->SavePasswordBox()->setChecked(autoSave);
    ShowParameter(record);
}

void TForm_YouTubeUpload::SetDefaultOptions()
{
    // Shows the defaults, then stores them; while the dialog is hidden only the controls change.
    ShowParameter(DefaultUploadParameter());
    SaveOptions();
}

// The first-column text of every top-level row, in display order.
QStringList TForm_YouTubeUpload::ListedFiles() const
{
    QStringList files;
    for (int row = 0; row < files_->topLevelItemCount(); ++row)
        files << files_->topLevelItem(row)->text(0);
    return files;
}

void TForm_YouTubeUpload::AddFiles(const QStringList& chosen)
{
    // The current paths are gathered once and passed to AddUploadFile for each chosen file; a row
    // with the path and its formatted size is added only when that call returns true.
    QStringList listed = ListedFiles();
    for (const QString& file : chosen) {
        if (AddUploadFile(listed, file))
            new QTreeWidgetItem(files_, {file, FormatFileSize(QFileInfo(file).size())});
    }
}

void TForm_YouTubeUpload::RemoveSelectedFiles()
{
    // Deleting a tree item takes it out of its tree, so this removes the selected rows; with
    // nothing selected nothing changes.
    qDeleteAll(files_->selectedItems());
}

// Tags, category and description follow the active mode tab, while title and file name always name
// single-page controls; None gives nullptr.
QWidget* TForm_YouTubeUpload::ControlOf(UploadProblem problem) const
{
    const bool batch = modeTabs_->Active() == 1;
    switch (problem) {
    case UploadProblem::UserName:
        return account_->UserNameBox();
    case UploadProblem::Password:
        return account_->PasswordField();
    case UploadProblem::Title:
        return title_;
    case UploadProblem::Tags:
        return batch ? tagsB_ : tags_;
    case UploadProblem::Category:
        return batch ? categoryB_ : category_;
    case UploadProblem::Description:
        return batch ? descriptionB_ : description_;
    case UploadProblem::FileName:
        return fileName_;
    case UploadProblem::File:
        return files_;
    case UploadProblem::None:
        break;
    }
    return nullptr;
}

void TForm_YouTubeUpload::Confirm()
{
    // A failed check shows the warning while the skin is dimmed, switches to the first main tab
    // and focuses the control before returning, so no record or account is kept.
    const UploadEntry entry = Entry();
    const UploadProblem problem = CheckUploadEntry(entry);
    if (problem != UploadProblem::None) {
        skin_->WhileDimmed([&] { return ShowMessageBox(UploadProblemMessage(problem), mtWarning, mbOK); });
        mainTabs_->Activate(0);
        ControlOf(problem)->setFocus();
        return;
    }
    // Trimmed, so spaces around the typed name or password are not kept in the account.
    userName_ = entry.UserName.trimmed();
    password_ = entry.Password.trimmed();
    if (entry.Batch)
        records_ = ReadBatchUploads(entry);
    else
        records_ = {ReadSingleUpload(entry)};
    account_->SaveOnConfirm();
    accept();
}
