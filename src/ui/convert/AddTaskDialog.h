#pragma once
#include "core/tasks/TaskEntry.h"

#include <QDialog>

#include <memory>

class AccountFieldsGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class TForm_VCS;
class TImageEx;
class WindowSkin;
struct TvdwTaskItem;

// "Add Task": describes one download task or one conversion task, or edits
// one. Modes: 0 lets the user choose download or convert; bit 1 is download,
// bit 2 alone is convert; editing passes the task's Kind. It owns its
// conversion settings dialog. UI thread only.
class TForm_AddTask : public QDialog {
    Q_OBJECT
public:
    explicit TForm_AddTask(QWidget* parent = nullptr);
    ~TForm_AddTask() override;

    // Prepares the dialog for the task (null: a confirmed dialog makes a new
    // one) in the mode. The task is only changed when the user confirms.
    void Open(TvdwTaskItem* task, int mode);
    // The task a confirmed dialog made when it was opened without one.
    std::unique_ptr<TvdwTaskItem> TakeCreatedTask();

    // btnOK: runs the checks (a failure shows its message, focuses the
    // control and keeps the dialog open), then fills the task, remembers the
    // address, the account and the output folder and closes confirmed.
    void Confirm();
    // The controls as an entry.
    TaskEntry Entry() const;

    QLabel* TitleLabel() const { return title_; }
    QRadioButton* DownloadChoice() const { return selectDownload_; }
    QRadioButton* ConvertChoice() const { return selectConvert_; }
    QStackedWidget* Pages() const { return pages_; }
    QComboBox* AddressBox() const { return address_; }
    QLabel* VerdictLabel() const { return verdict_; }
    TImageEx* ClearHistoryButton() const { return clearHistory_; }
    QGroupBox* AccountGroup() const { return accountGroup_; }
    AccountFieldsGroup* Account() const { return account_; }
    QLineEdit* InputFileBox() const { return inputFile_; }
    QToolButton* InputFileButton() const { return inputBrowse_; }
    QPlainTextEdit* MediaSummaryBox() const { return mediaSummary_; }
    QCheckBox* ConvertBox() const { return convert_; }
    QComboBox* FormatList() const { return formats_; }
    TImageEx* SettingsButton() const { return advanced_; }
    QLineEdit* FolderBox() const { return folder_; }
    QToolButton* FolderButton() const { return folderBrowse_; }
    QLineEdit* FileNameBox() const { return fileName_; }
    TImageEx* OkButton() const { return ok_; }
    TImageEx* CancelButton() const { return cancel_; }
    TImageEx* CloseButton() const { return close_; }
    TForm_VCS* Settings() const { return settings_; }

private:
    void BuildChoice();
    QWidget* BuildWebPage();
    QWidget* BuildLocalPage();
    void BuildOutput();
    void ApplyMode(int mode);
    void ApplyPageRule();
    void ApplyConvertRule();
    void CheckAddress();
    void InputFileChanged();
    void FormatChanged();
    void ClearHistory();
    void ShowTask(const TvdwTaskItem& task);
    QString ChosenExt() const;
    QWidget* ControlOf(TaskEntryProblem problem) const;

    TvdwTaskItem* task_ = nullptr;
    std::unique_ptr<TvdwTaskItem> created_;
    QString downloadExt_ = ".flv";
    WindowSkin* skin_;
    TForm_VCS* settings_;

    QLabel* title_;
    QRadioButton* selectDownload_;
    QRadioButton* selectConvert_;
    QStackedWidget* pages_;
    QComboBox* address_;
    QLabel* verdict_;
    TImageEx* clearHistory_;
    QGroupBox* accountGroup_;
    AccountFieldsGroup* account_;
    QLineEdit* inputFile_;
    QToolButton* inputBrowse_;
    QPlainTextEdit* mediaSummary_;
    QCheckBox* convert_;
    QComboBox* formats_;
    TImageEx* advanced_;
    QLineEdit* folder_;
    QToolButton* folderBrowse_;
    QLineEdit* fileName_;
    TImageEx* ok_;
    TImageEx* cancel_;
    TImageEx* close_;
};

// Shows the dialog modally for a task (edited in place) in the mode; true
// when the user confirmed.
bool ShowTaskDialog(TvdwTaskItem* task, int mode, QWidget* parent = nullptr);
// The same; when task is null a confirmed dialog puts its new task there.
bool ShowTaskDialog(std::unique_ptr<TvdwTaskItem>& task, int mode, QWidget* parent = nullptr);
