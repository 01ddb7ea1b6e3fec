#pragma once
#include "core/upload/UploadEntry.h"

#include <QDialog>

#include <memory>
#include <vector>

class AccountFieldsGroup;
class PageTabs;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class TImageEx;
class VideoSettingsPages;
class WindowSkin;
struct TvdwTaskItem;

// "YouTube Upload": the account, then one video ("Single Upload") or a list
// of files sharing tags, category and description ("Batch Upload"), and the
// broadcasting and sharing options, which are remembered in the INI file
// after every click. A confirmed dialog holds one upload record per video.
// UI thread only.
class TForm_YouTubeUpload : public QDialog {
    Q_OBJECT
public:
    // With a task: shows its upload record and account. Without: the
    // remembered options and the default account.
    explicit TForm_YouTubeUpload(const TvdwTaskItem* task, QWidget* parent = nullptr);

    // An account put into the fields when the dialog becomes visible.
    void PresetAccount(const QString& userName, const QString& password);

    // btnOK: the checks (a failure shows its question, switches to "Upload
    // Settings", focuses the control and keeps the dialog open), then the
    // records and the account, saving it when asked to; closes confirmed.
    void Confirm();
    UploadEntry Entry() const;
    const std::vector<RYoutubeUploadParameter>& Records() const { return records_; }
    const QString& AccountUserName() const { return userName_; }
    const QString& AccountPassword() const { return password_; }

    // "Save To INI" (only while visible), "Load From INI", btnSetDefault.
    void SaveOptions();
    void LoadOptions();
    void SetDefaultOptions();
    // "+" (adds the files not yet listed) and "-" (removes the selected rows).
    void AddFiles(const QStringList& files);
    void RemoveSelectedFiles();

    PageTabs* MainTabs() const { return mainTabs_; }
    PageTabs* ModeTabs() const { return modeTabs_; }
    AccountFieldsGroup* Account() const { return account_; }
    TImageEx* ClearUserInfoButton() const { return clearUserInfo_; }
    QLineEdit* TitleBox() const { return title_; }
    QLineEdit* TagsBox() const { return tags_; }
    QComboBox* CategoryList() const { return category_; }
    QPlainTextEdit* DescriptionBox() const { return description_; }
    QLineEdit* FileNameBox() const { return fileName_; }
    QToolButton* FileNameButton() const { return fileBrowse_; }
    QLineEdit* BatchTagsBox() const { return tagsB_; }
    QComboBox* BatchCategoryList() const { return categoryB_; }
    QPlainTextEdit* BatchDescriptionBox() const { return descriptionB_; }
    QTreeWidget* FileList() const { return files_; }
    QToolButton* AddFilesButton() const { return addFiles_; }
    QToolButton* RemoveFilesButton() const { return removeFiles_; }
    VideoSettingsPages* Options() const { return options_; }
    TImageEx* SetDefaultButton() const { return setDefault_; }
    QPushButton* SaveToIniButton() const { return saveIni_; }
    QPushButton* LoadFromIniButton() const { return loadIni_; }
    TImageEx* OkButton() const { return ok_; }
    TImageEx* CancelButton() const { return cancel_; }
    TImageEx* CloseButton() const { return close_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildSettingsPage();
    QWidget* BuildAccountGroup(QWidget* parent);
    QWidget* BuildSinglePage();
    QWidget* BuildBatchPage();
    QWidget* BuildOptionsPage();
    void ShowParameter(const RYoutubeUploadParameter& record);
    QStringList ListedFiles() const;
    QWidget* ControlOf(UploadProblem problem) const;

    WindowSkin* skin_;
    PageTabs* mainTabs_;
    PageTabs* modeTabs_;
    AccountFieldsGroup* account_;
    TImageEx* clearUserInfo_;
    QLineEdit* title_;
    QLineEdit* tags_;
    QComboBox* category_;
    QPlainTextEdit* description_;
    QLineEdit* fileName_;
    QToolButton* fileBrowse_;
    QLineEdit* tagsB_;
    QComboBox* categoryB_;
    QPlainTextEdit* descriptionB_;
    QTreeWidget* files_;
    QToolButton* addFiles_;
    QToolButton* removeFiles_;
    VideoSettingsPages* options_;
    TImageEx* setDefault_;
    QPushButton* saveIni_;
    QPushButton* loadIni_;
    TImageEx* ok_;
    TImageEx* cancel_;
    TImageEx* close_;

    bool presetAccount_ = false;
    QString presetUserName_;
    QString presetPassword_;
    std::vector<RYoutubeUploadParameter> records_;
    QString userName_;
    QString password_;
};

// Edits one upload task in place; true when confirmed.
bool ShowUploadDialog(TvdwTaskItem& task, QWidget* parent = nullptr);
// Makes new upload tasks (appended to tasks) for the account given (empty:
// none preset); true when confirmed.
bool ShowUploadBatchDialog(std::vector<std::unique_ptr<TvdwTaskItem>>& tasks, const QString& userName,
                           const QString& password, QWidget* parent = nullptr);
