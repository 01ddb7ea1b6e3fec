/*
 * A frameless, always-on-top tool window showing latest videos in seven tabbed grids, plus an
 * Options tab for the category and a keyword search at the bottom. After the page delay it
 * requests every list at once. After the show delay it docks at the right edge of the primary
 * screen and, on its first showing, slides up to its resting top. Each request raises
 * searchSerial_, and list pages and thumbnails carrying an older serial are ignored. A repeating
 * timer refetches missing thumbnails until a round finds none to retry.
 */
#include "ui/search/PopBox.h"

#include "core/app/Settings.h"
#include "core/download/VideoCodes.h"
#include "core/download/VideoSites.h"
#include "core/search/LatestVideosPanel.h"
#include "core/search/SearchAddresses.h"
#include "core/search/SearchWebVideoToday.h"
#include "ui/app/DialogTitle.h"
#include "ui/app/ImageEx.h"
#include "ui/app/ProgramPictures.h"
#include "ui/app/WindowSkin.h"
#include "ui/search/ResultActions.h"
#include "ui/search/SearchWindow.h"
#include "ui/search/VideoResultGrid.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace {
// Height of the strip for the keyword field and button; LayOut keeps the pages above it.
constexpr int kBottomHeight = 40;
// One caption per list, in the order RequestLists maps addresses to grids.
const char* const kPageCaptions[TForm_PopBox::kListCount] = {
    "Featured", "Rising Videos", "Discussed", "Viewed", "Top Favorited", "Popular", "Recent"};
const QColor kOtherTab(128, 128, 128);
const QColor kCurrentTab(25, 26, 30);

// Creates a parented timer that is not yet started.
QTimer* Timer(QObject* parent, std::chrono::milliseconds interval, bool once)
{
    auto* timer = new QTimer(parent);
    timer->setInterval(interval);
    timer->setSingleShot(once);
    return timer;
}
} // namespace

TForm_PopBox::TForm_PopBox(MainWindowLink& main, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool), main_(main)
{
    setObjectName("Form_PopBox");
    skin_ = new WindowSkin(this, 6, 1);
    resize(kWidth, kMinimumHeight);
    setMinimumHeight(kMinimumHeight);
    btnExit = AddDialogTitle(*skin_, this, "Latest Videos");
    connect(btnExit, &TImageEx::Clicked, this, &QWidget::hide);
    // Each newly added row shows this picture until its own thumbnail arrives.
    placeholderBytes_ = ReadProgramFile(kPlaceholderPictureFile);
    placeholder_ = ThumbnailPicture(placeholderBytes_);

    BuildPages();
    BuildBottom();
    LayOut();

    const LatestVideosTimings& timings = PanelTimings();
    pageTimer_ = Timer(this, timings.PageDelay, true);
    showTimer_ = Timer(this, timings.ShowDelay, true);
    imageTimer_ = Timer(this, timings.ImageRetry, false);
    slideTimer_ = Timer(this, timings.SlideStep, false);
    connect(pageTimer_, &QTimer::timeout, this, &TForm_PopBox::OnPageTimer);
    connect(showTimer_, &QTimer::timeout, this, &TForm_PopBox::OnShowTimer);
    connect(imageTimer_, &QTimer::timeout, this, &TForm_PopBox::OnImageTimer);
    connect(slideTimer_, &QTimer::timeout, this, &TForm_PopBox::SlideStep);
    // Only the page timer starts here; OnPageTimer starts the show and retry timers in turn.
    pageTimer_->start();
}

TForm_PopBox::~TForm_PopBox() = default;

void TForm_PopBox::BuildPages()
{
    pages_ = new QTabWidget(this);
    pages_->setTabPosition(QTabWidget::West);
    gridMenu_ = new QMenu(this);
    connect(gridMenu_->addAction("Download"), &QAction::triggered, this, &TForm_PopBox::Download);
    connect(gridMenu_->addAction("Online Watch"), &QAction::triggered, this, &TForm_PopBox::OnlineWatch);
    gridMenu_->addSeparator();
    connect(gridMenu_->addAction("Refresh Image"), &QAction::triggered, this, &TForm_PopBox::RefreshImage);
    for (int list = 0; list < kListCount; ++list) {
        // Two columns: the thumbnail, 131 wide, and the title, 200 wide.
        auto* grid = new VideoResultGrid({{VideoResultModel::IMG, 131}, {VideoResultModel::Title, 200}});
        grid->setObjectName(QString("tvSearchVideoList%1").arg(list + 1));
        grid->setAccessibleName(kPageCaptions[list]);
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this,
                [this, grid](const QPoint& at) { gridMenu_->popup(grid->viewport()->mapToGlobal(at)); });
        connect(grid, &QAbstractItemView::doubleClicked, this, &TForm_PopBox::Download);
        // Each grid's tab index equals its list number, which RefreshImage relies on.
        grids_[size_t(list)] = grid;
        pages_->addTab(grid, kPageCaptions[list]);
    }
    auto* options = new QWidget;
    auto* label = new QLabel("Video Categorie", options);
    label->setGeometry(10, 12, 200, 20);
    ComboBox_Category = new QComboBox(options);
    ComboBox_Category->setObjectName("ComboBox_Category");
    label->setBuddy(ComboBox_Category);
    ComboBox_Category->addItems(TableNames(VideoCategoryTable));
    ComboBox_Category->setGeometry(10, 36, 250, 24);
    const int category = ReadPopBoxCategory();
    // A stored category outside the list leaves no selection (-1), and that index is what
    // RequestLists passes on.
    ComboBox_Category->setCurrentIndex(category >= 0 && category < ComboBox_Category->count() ? category : -1);
    // Applies from the next start; the lists on show stay.
    connect(ComboBox_Category, &QComboBox::activated, this, [](int index) { WritePopBoxCategory(index); });
    pages_->addTab(options, "Options");
    pages_->setCurrentIndex(kListCount - 1); // "Recent"
    // The current page's tab dark grey, the others grey.
    pages_->tabBar()->setStyleSheet(QString("QTabBar::tab { background: %1; color: white; padding: 6px 3px; }"
                                            "QTabBar::tab:selected { background: %2; }")
                                        .arg(kOtherTab.name(), kCurrentTab.name()));
}

void TForm_PopBox::BuildBottom()
{
    cxTextEdit_KeyWord = new QLineEdit(this);
    cxTextEdit_KeyWord->setObjectName("cxTextEdit_KeyWord");
    cxTextEdit_KeyWord->setAccessibleName("Keywords");
    cxButton_Search = new QPushButton("Search Videos", this);
    cxButton_Search->setObjectName("cxButton_Search");
    connect(cxTextEdit_KeyWord, &QLineEdit::returnPressed, this, &TForm_PopBox::SearchKeyword);
    connect(cxButton_Search, &QPushButton::clicked, this, &TForm_PopBox::SearchKeyword);
}

void TForm_PopBox::LayOut()
{
    // Pages fill the space between the title strip and the bottom strip, with a 4-pixel margin.
    pages_->setGeometry(4, kDialogTitleHeight + 4, kWidth - 8, height() - kDialogTitleHeight - kBottomHeight - 8);
    cxTextEdit_KeyWord->setGeometry(8, height() - kBottomHeight + 7, 260, 26);
    cxButton_Search->setGeometry(276, height() - kBottomHeight + 7, 110, 26);
}

void TForm_PopBox::OnPageTimer()
{
    pageTimer_->stop();
    // With the show flag off, the window hides and nothing is fetched.
    if (ReadPopBoxShowFlag() == 0) {
        hide();
        return;
    }
    RequestLists();
    showTimer_->start();
    imageTimer_->start();
}

void TForm_PopBox::RequestLists()
{
    // A new serial makes results from earlier requests stale in OnListPage and in the thumbnail
    // callbacks.
    ++searchSerial_;
    const QStringList addresses = LatestListAddresses(YouTubeHost(), ComboBox_Category->currentIndex());
    for (int list = 0; list < kListCount; ++list) {
        SearchHandlers handlers;
        handlers.OnSearchPage = [this, list](const TVideoSearchResults& results, int serial) {
            OnListPage(list, results, serial);
        };
        handlers.OnSearchFinish = [this, list](TSearchThread& sender) {
            // Releases only if the finishing search is still the held one, so an older search's
            // finish cannot drop a newer hold.
            if (lists_[size_t(list)].Holds(sender))
                lists_[size_t(list)].Release();
        };
        lists_[size_t(list)].Hold(TSearchWebVideoToday::Start(addresses[list], searchSerial_, 1, std::move(handlers),
                                                              SearchWindowInvoker()));
    }
}

void TForm_PopBox::OnListPage(int list, const TVideoSearchResults& results, int serial)
{
    // Pages from an older request are dropped.
    if (serial != searchSerial_)
        return;
    VideoResultModel& rows = grids_[size_t(list)]->Rows();
    // Only the rows appended now, from the old row count on, get a thumbnail fetch.
    const int first = rows.rowCount();
    rows.AppendRows(results, placeholderBytes_, placeholder_);
    for (int row = first; row < rows.rowCount(); ++row)
        FetchThumbnail(list, row);
}

void TForm_PopBox::FetchThumbnail(int list, int row)
{
    const QString address = grids_[size_t(list)]->Rows().Row(row).Result.imgurl;
    // Rows without a thumbnail address are never fetched.
    if (address.isEmpty())
        return;
    thumbnails_.Fetch(address, row, VideoResultModel::IMG, searchSerial_,
                      [this, list](const QByteArray& buffer, int row, int, int serial) {
                          VideoResultModel& rows = grids_[size_t(list)]->Rows();
                          // A row is marked arrived only when its picture could be set; otherwise
                          // its tries stay open for the retry timer.
                          if (serial == searchSerial_ && !buffer.isEmpty() && rows.SetPicture(row, buffer))
                              rows.SetImageTries(row, kThumbnailArrived);
                      });
}

// Gathers every row's tries and lets ThumbnailRetryRound pick rows to refetch; their updated
// counts are written back. The timer stops once a round picks no row in any list.
void TForm_PopBox::OnImageTimer()
{
    bool retried = false;
    for (int list = 0; list < kListCount; ++list) {
        VideoResultModel& rows = grids_[size_t(list)]->Rows();
        QList<int> tries;
        for (int row = 0; row < rows.rowCount(); ++row)
            tries.append(rows.Row(row).ImageTries);
        for (int row : ThumbnailRetryRound(tries)) {
            rows.SetImageTries(row, tries[row]);
            FetchThumbnail(list, row);
            retried = true;
        }
    }
    if (!retried)
        imageTimer_->stop();
}

void TForm_PopBox::OnShowTimer()
{
    showTimer_->stop();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Falls back to a 1024x768 area when there is no primary screen.
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const PanelPlacement placement = PlacePanel(area.top(), area.height(), kMinimumHeight);
    // Docks at the right edge: on a 1920-wide screen starting at x 0, area.right() + 1 is 1920, so
    // the left edge is 1920 - kWidth.
    setGeometry(area.right() + 1 - kWidth, placement.StartTop, kWidth, placement.Height);
    LayOut();
    restTop_ = placement.RestTop;
    show();
    raise();
    // exchange returns the old flag and clears it, so the slide starts only on the first showing.
    if (std::exchange(firstActivation_, false))
        slideTimer_->start();
}

bool TForm_PopBox::Sliding() const
{
    return slideTimer_->isActive();
}

void TForm_PopBox::SlideStep()
{
    // Moves up kSlideStep pixels per tick until at or above restTop_. From y 900 toward 700 with a
    // step of 30, it stops at 690.
    if (y() <= restTop_) {
        slideTimer_->stop();
        return;
    }
    move(x(), y() - kSlideStep);
}

VideoResultGrid* TForm_PopBox::VisibleGrid() const
{
    // Null on the Options tab, which is not a grid, so the row actions do nothing there.
    return qobject_cast<VideoResultGrid*>(pages_->currentWidget());
}

void TForm_PopBox::Download()
{
    const VideoResultGrid* grid = VisibleGrid();
    if (!grid || grid->FocusedRow() < 0)
        return;
    // A copy: thumbnails may arrive while the dialog is up.
    const TVideoSearchResult result = grid->Rows().Row(grid->FocusedRow()).Result;
    // Repaints the skinned children when the result was not queued.
    if (!QueueResultDownload(main_, this, result))
        skin_->RepaintChildren();
}

void TForm_PopBox::OnlineWatch()
{
    const VideoResultGrid* grid = VisibleGrid();
    if (grid && grid->FocusedRow() >= 0)
        WatchResultOnline(grid->Rows().Row(grid->FocusedRow()).Result);
}

void TForm_PopBox::RefreshImage()
{
    const VideoResultGrid* grid = VisibleGrid();
    if (grid && grid->FocusedRow() >= 0)
        FetchThumbnail(pages_->currentIndex(), grid->FocusedRow());
}

void TForm_PopBox::SearchKeyword()
{
    // Opens the search window only for non-blank text; focus returns to the field either way.
    if (!cxTextEdit_KeyWord->text().trimmed().isEmpty())
        TForm_SearchVideo::Open(main_, cxTextEdit_KeyWord->text());
    cxTextEdit_KeyWord->setFocus();
}
