#pragma once
#include "core/search/SearchThread.h"
#include "core/search/ThumbnailFetches.h"
#include "ui/search/SearchThreads.h"

#include <QByteArray>
#include <QPixmap>
#include <QWidget>

#include <array>

class MainWindowLink;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
class TImageEx;
class VideoResultGrid;
class WindowSkin;

// The start-up panel of latest videos: created hidden with the main window,
// it asks for today's seven YouTube lists of the chosen category once the
// page timer fires (unless "ShowFlag" is 0), slides in at the right edge of
// the screen once the show timer fires, and retries missing thumbnails on
// the image timer. Works once per run. UI thread only.
class TForm_PopBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListCount = 7;
    static constexpr int kWidth = 393;
    static constexpr int kMinimumHeight = 680;

    explicit TForm_PopBox(MainWindowLink& main, QWidget* parent = nullptr);
    ~TForm_PopBox() override;

    // The timers' work (also callable directly).
    void OnPageTimer();
    void OnShowTimer();
    void OnImageTimer();
    // The grid menu's entries and the keyword search; they act on the
    // visible page's grid and its focused row.
    void Download();
    void OnlineWatch();
    void RefreshImage();
    void SearchKeyword();

    int SearchSerial() const { return searchSerial_; }
    bool Sliding() const;
    VideoResultGrid* Grid(int list) const { return grids_[size_t(list)]; }
    QTabWidget* Pages() const { return pages_; }
    QComboBox* CategoryList() const { return ComboBox_Category; }
    QLineEdit* KeywordBox() const { return cxTextEdit_KeyWord; }
    QPushButton* SearchButton() const { return cxButton_Search; }
    QMenu* GridMenu() const { return gridMenu_; }
    QTimer* PageTimer() const { return pageTimer_; }
    QTimer* ShowTimer() const { return showTimer_; }
    QTimer* ImageTimer() const { return imageTimer_; }

private:
    void BuildPages();
    void BuildBottom();
    void RequestLists();
    void OnListPage(int list, const TVideoSearchResults& results, int serial);
    void FetchThumbnail(int list, int row);
    void SlideStep();
    void LayOut();
    VideoResultGrid* VisibleGrid() const;

    MainWindowLink& main_;
    WindowSkin* skin_;
    int searchSerial_ = 0;
    bool firstActivation_ = true;
    int restTop_ = 0;
    QByteArray placeholderBytes_;
    QPixmap placeholder_;
    ThumbnailFetches thumbnails_{SearchWindowInvoker()};
    std::array<SearchSlot, kListCount> lists_;

    TImageEx* btnExit = nullptr;
    QTabWidget* pages_ = nullptr;
    std::array<VideoResultGrid*, kListCount> grids_{};
    QComboBox* ComboBox_Category = nullptr;
    QLineEdit* cxTextEdit_KeyWord = nullptr;
    QPushButton* cxButton_Search = nullptr;
    QMenu* gridMenu_ = nullptr;
    QTimer* pageTimer_ = nullptr;
    QTimer* showTimer_ = nullptr;
    QTimer* imageTimer_ = nullptr;
    QTimer* slideTimer_ = nullptr;
};
