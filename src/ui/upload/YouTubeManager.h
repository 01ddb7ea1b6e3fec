#pragma once
#include "core/download/CookieStore.h"
#include "core/upload/AccountPages.h"

#include <QImage>
#include <QMap>

#include <QWidget>

#include <memory>

class AccountFieldsGroup;
class MainWindowLink;
class QLabel;
class QMenu;
class SessionWork;
class ThumbnailQueue;
class TImageEx;
class VideoListGrid;
class WindowSkin;

// "YouTube Manager": signs in to one account and works with the videos on
// it (list with thumbnails, delete, edit, watch, queue a download, queue
// uploads, change the password). Each window has its own session (cookie
// store). Exchanges with the site run on a worker (SessionWork), so a slow
// site never freezes the window; while one runs, further commands are
// ignored. Closing hides the window; it lives until the application ends,
// and thumbnails that arrive late still land in its grid. UI thread only.
class TForm_YouTubeManager : public QWidget {
    Q_OBJECT
public:
    explicit TForm_YouTubeManager(MainWindowLink& main, QWidget* parent = nullptr);
    ~TForm_YouTubeManager() override;

    // Commands (the buttons, links and grid menu lead here).
    void SignIn();
    void SignOut();
    void List();
    void RefreshImage();
    void Delete();
    void Edit();
    void OnlineWatch();
    void AddDownloadTask();
    void AddUploadTask();
    void ChangePassword();
    void ClearAccount();

    bool SignedIn() const { return signedIn_; }
    // An exchange with the site is running.
    bool Busy() const;
    // Thumbnails queued or being fetched.
    int ThumbnailsPending() const;
    const std::shared_ptr<CookieStore>& Cookies() const { return cookies_; }

    AccountFieldsGroup* Account() const { return account_; }
    VideoListGrid* Grid() const { return grid_; }
    QLabel* SignStateLabel() const { return signState_; }
    QLabel* VideoCountLabel() const { return videoCount_; }
    QMenu* GridMenu() const { return gridMenu_; }
    TImageEx* Button(const QString& name) const;

signals:
    // An exchange with the site and its completion are over.
    void SessionIdle();

private:
    void BuildAccountArea();
    void BuildListArea();
    void BuildCommandBar();
    bool RequireSignedIn();
    void EnterSignedOut();
    void EnterSignedIn();
    void ShowList(const MyVideoEntries& entries);
    void FetchThumbnail(int row);
    void ShowPicture(int serial, int row, const QImage& picture);
    int Warn(const QString& text, int kind);

    MainWindowLink& main_;
    WindowSkin* skin_;
    SessionWork* work_;
    ThumbnailQueue* thumbnails_;
    std::shared_ptr<CookieStore> cookies_;
    bool signedIn_ = false;
    QString userName_;
    QString password_;
    // Tags each list read: thumbnails of an earlier list are dropped.
    int listSerial_ = 0;

    AccountFieldsGroup* account_ = nullptr;
    QLabel* signState_ = nullptr;
    QLabel* videoCount_ = nullptr;
    VideoListGrid* grid_ = nullptr;
    QMenu* gridMenu_ = nullptr;
    QMap<QString, TImageEx*> buttons_;
};

// A new manager for the main window's tool buttons, at its designed place
// (centred), not yet shown; the application deletes it when it ends.
QWidget* NewYouTubeManager(MainWindowLink& main);
