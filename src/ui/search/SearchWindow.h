#pragma once
#include "core/search/SearchThread.h"
#include "core/search/ThumbnailFetches.h"
#include "ui/search/SearchThreads.h"

#include <QByteArray>
#include <QPixmap>
#include <QWidget>

class MainWindowLink;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMovie;
class TImageEx;
class VideoResultGrid;
class WindowSkin;

// The search window: keyword searches on YouTube and Yahoo ("Search
// Videos") and YouTube's browse lists ("Popular Videos") fill one result
// grid, from which the user queues downloads or watches videos online.
// Each window is independent and frees itself when closed. UI thread only.
class TForm_SearchVideo : public QWidget {
    Q_OBJECT
public:
    explicit TForm_SearchVideo(MainWindowLink& main, QWidget* parent = nullptr);
    ~TForm_SearchVideo() override;

    // A new window at its designed place (centred) moved right and down by
    // one random offset of 0 to 49 pixels, shown, with the keyword box
    // focused. With a keyword, the keyword search starts at once.
    static TForm_SearchVideo* Open(MainWindowLink& main, const QString& keyword = {});

    // Commands (buttons, menu, Enter and double click lead here).
    void StartKeywordSearch();
    void StopKeywordSearch();
    void StartBrowseSearch();
    void StopBrowseSearch();
    void AddDownloadTask();
    void WatchOnline();
    void RefreshImage();
    void ShowKeywordPage(bool keywordPage);

    int SearchSerial() const { return searchSerial_; }
    bool KeywordSearching() const;
    bool BrowseSearching() const;
    int RunningThumbnails() const { return thumbnails_.Running() + thumbnails_.Queued(); }

    QLineEdit* KeywordBox() const { return Edit_SearchStr; }
    QCheckBox* YouTubeBox() const { return RadioButton_youtube; }
    QCheckBox* YahooBox() const { return RadioButton_yahoo; }
    QCheckBox* SafeSearchBox() const { return CheckBox_SafeSearch; }
    TImageEx* StartButton() const { return btnStartSearch; }
    TImageEx* StopButton() const { return btnStopSearch; }
    QLabel* StoppingLabel() const { return Label_Stoping; }
    QComboBox* CategoryList() const { return ComboBox_Category; }
    QComboBox* ListTypeList() const { return ComboBox_VideoType; }
    QComboBox* PeriodList() const { return ComboBox_VideoTime; }
    TImageEx* StartBrowseButton() const { return btnStartSearchNew; }
    TImageEx* StopBrowseButton() const { return btnStopSearchNew; }
    QLabel* BrowseStoppingLabel() const { return Label_NewStoping; }
    QWidget* KeywordPage() const { return keywordPage_; }
    QWidget* BrowsePage() const { return browsePage_; }
    QLabel* KeywordPageLabel() const { return keywordTabLabel_; }
    VideoResultGrid* Grid() const { return tvSearchVideoList; }
    QLabel* CountLabel() const { return Label_ListState; }
    QLabel* BusyPicture() const { return Image_SearchGIF; }
    QMenu* GridMenu() const { return gridMenu_; }
    TImageEx* AddTaskButton() const { return btnAddDownloadTask; }
    TImageEx* WatchButton() const { return btnOnlineWatch; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPages();
    QWidget* BuildKeywordPage();
    QWidget* BuildBrowsePage();
    void BuildBottom();

    void ClearGrid();
    void ShowBusy(bool busy);
    SearchHandlers Handlers(bool keyword);
    void OnSearchPage(const TVideoSearchResults& results, int serial);
    void OnKeywordSearchStart();
    // sender: the search that finished; null when the window stopped them.
    void OnKeywordSearchFinish(const TSearchThread* sender);
    void OnBrowseSearchStart();
    void OnBrowseSearchFinish();
    void OnThumbnail(const QByteArray& buffer, int row, int serial);
    void FetchThumbnail(int row);
    void KeepOneEngine(QCheckBox* clicked);

    MainWindowLink& main_;
    WindowSkin* skin_;
    int searchSerial_ = 0;
    QByteArray placeholderBytes_;
    QPixmap placeholder_;
    QMovie* busy_ = nullptr;
    ThumbnailFetches thumbnails_{SearchWindowInvoker()};
    SearchSlot youtube_;
    SearchSlot yahoo_;
    SearchSlot browse_;

    TImageEx* btnExit = nullptr;
    TImageEx* keywordTab_ = nullptr;
    TImageEx* browseTab_ = nullptr;
    QLabel* keywordTabLabel_ = nullptr;
    QLabel* browseTabLabel_ = nullptr;
    QWidget* keywordPage_ = nullptr;
    QWidget* browsePage_ = nullptr;
    QLineEdit* Edit_SearchStr = nullptr;
    QCheckBox* RadioButton_youtube = nullptr;
    QCheckBox* RadioButton_yahoo = nullptr;
    QCheckBox* CheckBox_SafeSearch = nullptr;
    TImageEx* btnStartSearch = nullptr;
    TImageEx* btnStopSearch = nullptr;
    QLabel* Label_Stoping = nullptr;
    QComboBox* ComboBox_Category = nullptr;
    QComboBox* ComboBox_VideoType = nullptr;
    QComboBox* ComboBox_VideoTime = nullptr;
    TImageEx* btnStartSearchNew = nullptr;
    TImageEx* btnStopSearchNew = nullptr;
    QLabel* Label_NewStoping = nullptr;
    VideoResultGrid* tvSearchVideoList = nullptr;
    QLabel* Label_ListState = nullptr;
    QLabel* Image_SearchGIF = nullptr;
    TImageEx* btnAddDownloadTask = nullptr;
    TImageEx* btnOnlineWatch = nullptr;
    QMenu* gridMenu_ = nullptr;
};
