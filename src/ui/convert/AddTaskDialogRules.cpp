// The add task dialog's behaviour: opening, the page, convert and address
// rules, the format change and confirming.
#include "ui/convert/AddTaskDialog.h"

#include "core/app/PathText.h"
#include "core/app/Settings.h"
#include "core/convert/MediaSummary.h"
#include "core/convert/OutputFormats.h"
#include "core/download/AddressCheck.h"
#include "core/tasks/TaskItem.h"
#include "ui/app/ImageEx.h"
#include "ui/app/MessageBox.h"
#include "ui/app/SkinImage.h"
#include "ui/app/WindowSkin.h"
#include "ui/convert/ConversionSettingsDialog.h"
#include "ui/upload/AccountFieldsGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>

// Clears the state of any earlier opening, then sets defaults in a fixed order: mode and page,
// default format and its presets, an empty file name, the remembered download folder, the refilled
// address history. ShowTask runs last, so an edited task's values overwrite these defaults. A new
// task gets the default account instead.
void TForm_AddTask::Open(TvdwTaskItem* task, int mode)
{
    task_ = task;
    created_.reset();
    // Uses the task's own download extension, else ".flv". CheckAddress may replace it later when
    // an address check reports one.
    downloadExt_ = task && !task->DownloadExt.isEmpty() ? task->DownloadExt : QString(".flv");

    account_->RefillNames();
    ApplyMode(mode);
    {
        // The blocker stops listeners hearing of this index change, so the presets are applied
        // once, by the explicit FormatChanged call below.
        const QSignalBlocker blocker(formats_);
        formats_->setCurrentIndex(DefaultOutputFormatIndex);
    }
    FormatChanged();
    fileName_->clear();
    folder_->setText(ReadDefaultDownloadPath(CommonVideosFolder()));
    {
        QStringList history;
        ReadUrlHistory(history);
        // Clearing the combo box also drops its edit text. The typed address is saved first and
        // put back after the history is refilled, with signals blocked throughout.
        const QSignalBlocker blocker(address_);
        const QString typed = address_->currentText();
        address_->clear();
        address_->addItems(history);
        address_->setEditText(typed);
    }
    if (task)
        ShowTask(*task);
    else
        account_->LoadDefaultAccount();
}

void TForm_AddTask::ApplyMode(int mode)
{
    // The download bit wins. Both bits give download, and convert needs bit 2 without bit 1. With
    // neither bit, as in mode 0, both choice buttons are shown and download is preselected.
    const bool download = mode & tkDownload;
    const bool convert = !download && (mode & tkConvert);
    selectDownload_->setVisible(!download && !convert);
    selectConvert_->setVisible(!download && !convert);
    if (download)
        title_->setText("Download a Video");
    else if (convert)
        title_->setText("Convert Video");
    else
        title_->setText("Task");
    (convert ? selectConvert_ : selectDownload_)->setChecked(true);
    // Runs after the radio button is checked, because the page and the convert checkbox follow the
    // checked button.
    ApplyPageRule();
    // Opens on its first field, not on the title's close cross.
    QWidget* first = selectDownload_;
    if (download)
        first = address_;
    else if (convert)
        first = inputFile_;
    first->setFocus();
}

// Page 0 holds the address and page 1 holds the local input file. On the convert page, converting
// is compulsory: the checkbox is checked and locked, and the convert rule is applied. On the
// download page the checkbox is unlocked and keeps its state.
void TForm_AddTask::ApplyPageRule()
{
    const bool download = selectDownload_->isChecked();
    pages_->setCurrentIndex(download ? 0 : 1);
    convert_->setEnabled(download);
    if (!download) {
        convert_->setChecked(true);
        ApplyConvertRule();
    }
}

// The format list and the settings button follow the convert checkbox. The button's skin image is
// reloaded after its enabled state changes.
void TForm_AddTask::ApplyConvertRule()
{
    const bool converting = convert_->isChecked();
    formats_->setEnabled(converting);
    advanced_->setEnabled(converting);
    LoadSkinImage(advanced_, "btnASet1");
    // The extension is only rewritten on the download page with conversion allowed, and only when
    // there is a name. For example, "clip" plus downloadExt_ ".flv" gives "clip.flv" when the box
    // is unchecked, and gives the chosen format's extension when it is checked.
    if (!convert_->isEnabled() || FileNamePart(fileName_->text()).isEmpty())
        return;
    fileName_->setText(ChangeFileExt(fileName_->text(), converting ? ChosenExt() : downloadExt_));
}

// Applies the address verdict. It sets account visibility, replaces the download extension only
// when one is reported, and allows or forbids conversion (unchecking when forbidden). It replaces
// the file name with the suggested one. downloadExt_ is set before ApplyConvertRule so the new
// name takes the new extension.
void TForm_AddTask::CheckAddress()
{
    const AddressCheck check = CheckVideoAddress(address_->currentText());
    accountGroup_->setVisible(check.ShowAccount);
    if (!check.DownloadExt.isEmpty())
        downloadExt_ = check.DownloadExt;
    convert_->setEnabled(check.ConvertEnabled);
    if (!check.ConvertEnabled)
        convert_->setChecked(false);
    fileName_->setText(check.FileName);
    ApplyConvertRule();
    verdict_->setText(check.Verdict);
}

// The output name is the input's file name with the chosen format's extension. The media summary
// is filled only when the path names an existing regular file.
void TForm_AddTask::InputFileChanged()
{
    const QString input = inputFile_->text();
    const QString name = FileNamePart(input);
    fileName_->setText(name.isEmpty() ? QString() : ChangeFileExt(name, ChosenExt()));
    mediaSummary_->clear();
    if (QFileInfo(input).isFile())
        mediaSummary_->setPlainText(MediaSummary(input).join('\n'));
}

// Applying presets resets every control of the settings dialog first, so a format change discards
// any custom conversion settings.
void TForm_AddTask::FormatChanged()
{
    settings_->ApplyFormatPresets(ChosenExt());
    if (!FileNamePart(fileName_->text()).isEmpty())
        fileName_->setText(ChangeFileExt(fileName_->text(), ChosenExt()));
}

// Checks the now empty address again so the account group, convert box and file name follow it,
// then erases the stored history.
void TForm_AddTask::ClearHistory()
{
    address_->clear();
    address_->setEditText(QString());
    CheckAddress();
    ClearUrlHistory();
}

// CheckAddress overwrites the file name and the convert box, so the task's convert flag, names and
// folder are applied after it. A converting task takes its output name from ConvertFile and a
// plain download from DownloadFile.
void TForm_AddTask::ShowTask(const TvdwTaskItem& task)
{
    if (task.Kind & tkDownload) {
        address_->setEditText(task.Source);
        CheckAddress();
        selectDownload_->setChecked(true);
        ApplyPageRule();
        convert_->setChecked(task.Kind & tkConvert);
        ApplyConvertRule();
        account_->SetAccount(task.UserName, task.Password);
    } else {
        inputFile_->setText(task.Source);
        selectConvert_->setChecked(true);
        ApplyPageRule();
    }
    if (convert_->isChecked()) {
        fileName_->setText(FileNamePart(task.ConvertFile));
        folder_->setText(FolderPart(task.ConvertFile));
        const QSignalBlocker blocker(formats_);
        // Format is set with signals blocked so no presets reset runs. ShowOptions then lays the
        // task's options over the settings already showing.
        formats_->setCurrentIndex(OutputFormatIndexOfExt(task.TargetExt));
        settings_->ShowOptions(task.OutputOptions);
    } else {
        fileName_->setText(FileNamePart(task.DownloadFile));
        folder_->setText(FolderPart(task.DownloadFile));
    }
}

QString TForm_AddTask::ChosenExt() const
{
    // Empty when no format is selected.
    return formats_->currentIndex() < 0 ? QString() : OutputFormatExt(formats_->currentText());
}

// A snapshot of the controls with no validation; CheckTaskEntry judges it. isHidden reads the
// group's own hidden flag, which still holds while the dialog itself is not shown.
TaskEntry TForm_AddTask::Entry() const
{
    TaskEntry entry;
    entry.DownloadMode = selectDownload_->isChecked();
    entry.Address = address_->currentText();
    entry.AccountShown = !accountGroup_->isHidden();
    entry.UserName = account_->UserName();
    entry.Password = account_->Password();
    entry.InputFile = inputFile_->text();
    entry.ConvertVideo = convert_->isChecked();
    entry.OutputExt = ChosenExt();
    entry.Folder = folder_->text();
    entry.FileName = fileName_->text();
    entry.DownloadExt = downloadExt_;
    entry.Conversion = settings_->ReadOptions();
    return entry;
}

// None maps to null. Confirm only calls this for a real problem, so every case it passes has a
// control.
QWidget* TForm_AddTask::ControlOf(TaskEntryProblem problem) const
{
    switch (problem) {
    case TaskEntryProblem::NoAddress:
        return address_;
    case TaskEntryProblem::NoInputFile:
        return inputFile_;
    case TaskEntryProblem::NoFileName:
        return fileName_;
    case TaskEntryProblem::FolderNotCreated:
        return folder_;
    case TaskEntryProblem::None:
        break;
    }
    return nullptr;
}

void TForm_AddTask::Confirm()
{
    const TaskEntry entry = Entry();
    const TaskEntryProblem problem = CheckTaskEntry(entry);
    if (problem != TaskEntryProblem::None) {
        skin_->WhileDimmed([&] { return ShowMessageBox(TaskEntryMessage(problem), mtInformation, mbOK); });
        ControlOf(problem)->setFocus();
        return;
    }
    // Without a task to edit, a new one is made and kept in created_ until TakeCreatedTask hands
    // it out. The third argument tells FillTaskFromEntry that the task is new.
    TvdwTaskItem* task = task_;
    if (!task) {
        created_ = NewTask();
        task = created_.get();
    }
    FillTaskFromEntry(*task, entry, task_ == nullptr);
    if (entry.DownloadMode) {
        // The address is added to the history only when not already there, so repeated confirms
        // leave no duplicates.
        if (!UrlHistoryContains(entry.Address))
            AddUrlHistory(entry.Address);
        if (entry.AccountShown)
            account_->SaveOnConfirm();
    }
    // Written for both download and convert tasks, so the next opening proposes this folder.
    WriteDefaultDownloadPath(EntryOutputFolder(entry));
    accept();
}
