#pragma once
#include "core/download/CookieStore.h"
#include "core/upload/UploadEntry.h"

#include <QDialog>

#include <memory>

class PageTabs;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class SessionWork;
class TImageEx;
class VideoSettingsPages;
class WindowSkin;

// Edits the title, tags, category, description and the broadcasting and
// sharing options of one video on the site and saves them on the account
// manager's session. UI thread only.
class TForm_ChangeVideoInfo : public QDialog {
    Q_OBJECT
public:
    // record: the video as the manager read it (its id, token and still ids
    // are sent back with the save).
    TForm_ChangeVideoInfo(const RYoutubeUploadParameter& record, std::shared_ptr<CookieStore> cookies,
                          QWidget* parent = nullptr);

    // btnUpdate: the checks (a failure shows its question, switches to
    // "Upload Setting", focuses the control and keeps the dialog open), then
    // the save; a saved video closes the dialog.
    void Update();
    UploadEntry Entry() const;
    bool Busy() const;

    PageTabs* Tabs() const { return tabs_; }
    QLineEdit* TitleBox() const { return title_; }
    QLineEdit* TagsBox() const { return tags_; }
    QComboBox* CategoryList() const { return category_; }
    QPlainTextEdit* DescriptionBox() const { return description_; }
    VideoSettingsPages* Options() const { return options_; }
    TImageEx* UpdateButton() const { return update_; }
    TImageEx* CancelButton() const { return cancel_; }
    TImageEx* CloseButton() const { return close_; }

private:
    QWidget* BuildSettingPage();
    QWidget* ControlOf(UploadProblem problem) const;

    RYoutubeUploadParameter opened_;
    std::shared_ptr<CookieStore> cookies_;
    WindowSkin* skin_;
    SessionWork* work_;
    PageTabs* tabs_;
    QLineEdit* title_;
    QLineEdit* tags_;
    QComboBox* category_;
    QPlainTextEdit* description_;
    VideoSettingsPages* options_;
    TImageEx* update_;
    TImageEx* cancel_;
    TImageEx* close_;
};

// Modal; true when the information was saved.
bool ShowVideoInfoEditor(const RYoutubeUploadParameter& record, std::shared_ptr<CookieStore> cookies,
                         QWidget* parent = nullptr);
