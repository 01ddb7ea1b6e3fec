// The search window's construction and page switching; the searches are in
// SearchWindowSearches.cpp.
#include "ui/search/SearchWindow.h"

#include "core/download/VideoCodes.h"
#include "ui/app/DialogTitle.h"
#include "ui/app/ImageEx.h"
#include "ui/app/PlainText.h"
#include "ui/app/ProgramPictures.h"
#include "ui/app/SkinImage.h"
#include "ui/app/WindowSkin.h"
#include "ui/search/ResultActions.h"
#include "ui/search/VideoResultGrid.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRandomGenerator>

namespace {
// Fixed window size and the vertical bands in pixels: the tabs sit at kTabsTop, the page controls
// start at kPageTop, the grid at kGridTop and the bottom row of buttons at kBottomTop.
constexpr int kWidth = 693;
constexpr int kHeight = 483;
constexpr int kTabsTop = 32;
constexpr int kPageTop = 60;
constexpr int kGridTop = 128;
constexpr int kBottomTop = 446;
// Caption colour of a tab label while the mouse is over it; eventFilter sets it back to black on
// leave.
const QColor kMaroon(0x80, 0x00, 0x00);


// The lists show no caption; a hidden label names each for screen readers,
// which take a list's purpose from its label.
QComboBox* FixedList(QWidget* parent, const QStringList& names, const QString& objectName, const QString& purpose,
                     const QRect& geometry)
{
    // The list and its hidden label are both children of parent, so Qt frees them along with it.
    auto* list = new QComboBox(parent);
    list->setObjectName(objectName);
    auto* label = new QLabel(purpose, parent);
    label->setBuddy(list);
    label->hide();
    // Not editable, so the text read later is always one of names, or empty when names is empty.
    list->setEditable(false);
    list->addItems(names);
    list->setGeometry(geometry);
    return list;
}
} // namespace

TForm_SearchVideo::TForm_SearchVideo(MainWindowLink& main, QWidget* parent) : QWidget(parent), main_(main)
{
    // The window deletes itself once closed, which happens after closeEvent has stopped its
    // searches; Open keeps no owner for it.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("Form_SearchVideo");
    skin_ = new WindowSkin(this, 6, 1);
    setFixedSize(kWidth, kHeight);
    btnExit = AddDialogTitle(*skin_, this, "Search Video");
    connect(btnExit, &TImageEx::Clicked, this, &QWidget::close);
    // New rows start with these placeholder bytes and picture until their thumbnail arrives (see
    // OnSearchPage).
    placeholderBytes_ = ReadProgramFile(kPlaceholderPictureFile);
    placeholder_ = ThumbnailPicture(placeholderBytes_);

    BuildPages();
    // Column widths 131 + 233 + 279 = 643 of the grid's 677 pixels (kWidth - 16).
    tvSearchVideoList = new VideoResultGrid(
        {{VideoResultModel::IMG, 131}, {VideoResultModel::Title, 233}, {VideoResultModel::Description, 279}}, this);
    tvSearchVideoList->setObjectName("tvSearchVideoList");
    tvSearchVideoList->setAccessibleName("Videos found");
    tvSearchVideoList->setGeometry(8, kGridTop, kWidth - 16, kBottomTop - kGridTop - 6);
    // A double click does the same as the add task button and acts on the focused row.
    connect(tvSearchVideoList, &QAbstractItemView::doubleClicked, this, &TForm_SearchVideo::AddDownloadTask);
    gridMenu_ = new QMenu(this);
    connect(gridMenu_->addAction("Refresh Image"), &QAction::triggered, this, &TForm_SearchVideo::RefreshImage);
    tvSearchVideoList->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu position arrives in viewport coordinates, so it is mapped to the screen from the
    // viewport, not from the grid.
    connect(tvSearchVideoList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { gridMenu_->popup(tvSearchVideoList->viewport()->mapToGlobal(at)); });
    BuildBottom();

    // Needs both pages built: it shows the keyword page and sets the tab pictures to match.
    ShowKeywordPage(true);
    skin_->CentreOnScreen();
    // Edit_SearchStr exists only after BuildPages has run, so this must come after it.
    Edit_SearchStr->setFocus();
}

TForm_SearchVideo::~TForm_SearchVideo() = default;

TForm_SearchVideo* TForm_SearchVideo::Open(MainWindowLink& main, const QString& keyword)
{
    auto* window = new TForm_SearchVideo(main);
    // One value shifts both x and y, e.g. 17 moves the window 17 pixels right and 17 down.
    const int offset = QRandomGenerator::global()->bounded(50);
    window->move(window->pos() + QPoint(offset, offset));
    window->show();
    window->activateWindow();
    // The text is set before starting because StartKeywordSearch reads and trims the box; a
    // keyword that is blank after trimming starts nothing.
    if (!keyword.isEmpty()) {
        window->Edit_SearchStr->setText(keyword);
        window->StartKeywordSearch();
    }
    return window;
}

void TForm_SearchVideo::BuildPages()
{
    // These are initial pictures only; ShowKeywordPage reloads both when the constructor calls it.
    keywordTab_ = skin_->AddPicture(this, "PageDown", {8, kTabsTop, 160, 24}, false);
    browseTab_ = skin_->AddPicture(this, "PageUp", {172, kTabsTop, 160, 24}, false);
    keywordTabLabel_ = PlainTextLabel("Search Videos", this, {8, kTabsTop, 160, 24});
    browseTabLabel_ = PlainTextLabel("Popular Videos", this, {172, kTabsTop, 160, 24});
    // The tab pictures are the buttons for the keyboard and assistive tools;
    // the captions above them let the focus mark show through.
    keywordTab_->setAccessibleName(keywordTabLabel_->text());
    browseTab_->setAccessibleName(browseTabLabel_->text());
    // A click on either tab picture picks the page by comparing the sender with keywordTab_.
    for (TImageEx* tab : {keywordTab_, browseTab_}) {
        tab->setFocusPolicy(Qt::StrongFocus);
        connect(tab, &TImageEx::Clicked, this, [this](TImageEx* sender) { ShowKeywordPage(sender == keywordTab_); });
    }
    for (QLabel* label : {keywordTabLabel_, browseTabLabel_}) {
        label->setAlignment(Qt::AlignCenter);
        label->setCursor(Qt::PointingHandCursor);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        // Hover colour and clicks on the captions are handled in eventFilter.
        label->installEventFilter(this);
    }
    // Both pages occupy the same rectangle; ShowKeywordPage keeps just one of them visible.
    keywordPage_ = BuildKeywordPage();
    browsePage_ = BuildBrowsePage();
}

QWidget* TForm_SearchVideo::BuildKeywordPage()
{
    auto* page = new QWidget(this);
    // Page height is kGridTop - kPageTop - 2 = 66 pixels, ending just above the grid.
    page->setGeometry(8, kPageTop, kWidth - 16, kGridTop - kPageTop - 2);
    QLabel* keywords = PlainTextLabel("Keywords", page, {4, 8, 66, 20});
    Edit_SearchStr = new QLineEdit(page);
    keywords->setBuddy(Edit_SearchStr);
    Edit_SearchStr->setObjectName("Edit_SearchStr");
    Edit_SearchStr->setGeometry(72, 6, 300, 24);
    connect(Edit_SearchStr, &QLineEdit::returnPressed, this, &TForm_SearchVideo::StartKeywordSearch);
    // Start and stop share one rectangle; OnKeywordSearchStart and OnKeywordSearchFinish swap
    // which one is shown.
    btnStartSearch = skin_->AddButton(page, "btnStartSearch", {386, 4, 110, 28});
    btnStopSearch = skin_->AddButton(page, "btnStopSearch", {386, 4, 110, 28});
    btnStopSearch->hide();
    connect(btnStartSearch, &TImageEx::Clicked, this, &TForm_SearchVideo::StartKeywordSearch);
    connect(btnStopSearch, &TImageEx::Clicked, this, &TForm_SearchVideo::StopKeywordSearch);
    // StopKeywordSearch shows it, and OnKeywordSearchFinish hides it again once no keyword search
    // is left.
    Label_Stoping = PlainTextLabel("Stoping ...", page, {506, 8, 120, 20});
    SetTextColour(Label_Stoping, Qt::red);
    Label_Stoping->hide();

    RadioButton_youtube = new QCheckBox("YouTube Google", page);
    RadioButton_youtube->setGeometry(4, 38, 130, 22);
    RadioButton_yahoo = new QCheckBox("Yahoo", page);
    RadioButton_yahoo->setGeometry(140, 38, 80, 22);
    // Both engines start checked; the click handler re-checks a box if unticking it would leave
    // none.
    for (QCheckBox* engine : {RadioButton_youtube, RadioButton_yahoo}) {
        engine->setChecked(true);
        connect(engine, &QCheckBox::clicked, this, [this, engine] { KeepOneEngine(engine); });
    }
    CheckBox_SafeSearch = new QCheckBox("SafeSearch (search for only non-adult videos)", page);
    CheckBox_SafeSearch->setGeometry(230, 38, 360, 22);
    return page;
}

QWidget* TForm_SearchVideo::BuildBrowsePage()
{
    auto* page = new QWidget(this);
    page->setGeometry(8, kPageTop, kWidth - 16, kGridTop - kPageTop - 2);
    // The category list starts with "All" ahead of the table's names; StartBrowseSearch passes the
    // three chosen texts to BrowseAddressesForChoice.
    ComboBox_Category = FixedList(page, QStringList{"All"} + TableNames(VideoCategoryTable), "ComboBox_Category",
                                  "Category", {4, 6, 200, 24});
    ComboBox_VideoType =
        FixedList(page, TableNames(VideoListTypeTable), "ComboBox_VideoType", "Video list", {212, 6, 150, 24});
    ComboBox_VideoTime = FixedList(page, TableNames(VideoTimeTable), "ComboBox_VideoTime", "Time", {370, 6, 116, 24});
    // These use the same picture names as the keyword page's buttons; OnBrowseSearchStart and
    // OnBrowseSearchFinish swap which one is shown.
    btnStartSearchNew = skin_->AddButton(page, "btnStartSearch", {500, 4, 110, 28});
    btnStopSearchNew = skin_->AddButton(page, "btnStopSearch", {500, 4, 110, 28});
    btnStopSearchNew->hide();
    connect(btnStartSearchNew, &TImageEx::Clicked, this, &TForm_SearchVideo::StartBrowseSearch);
    connect(btnStopSearchNew, &TImageEx::Clicked, this, &TForm_SearchVideo::StopBrowseSearch);
    Label_NewStoping = PlainTextLabel("Stoping ...", page, {4, 38, 120, 20});
    Label_NewStoping->hide();
    return page;
}

void TForm_SearchVideo::BuildBottom()
{
    // ClearGrid resets this, and OnSearchPage updates it with the grid's row count.
    Label_ListState = PlainTextLabel("File Counts: 0", this, {10, kBottomTop + 6, 150, 20});
    // Holds the busy animation that ShowBusy attaches and clears.
    Image_SearchGIF = new QLabel(this);
    Image_SearchGIF->setGeometry(164, kBottomTop, 32, 32);
    // Right-aligned: 693 - 244 = 449 and 693 - 126 = 567, leaving an 8-pixel gap between the two
    // 110-wide buttons and 16 pixels at the right edge.
    btnAddDownloadTask = skin_->AddButton(this, "btnAddDownloadTask", {kWidth - 244, kBottomTop + 2, 110, 28});
    btnOnlineWatch = skin_->AddButton(this, "btnOnlineWatch", {kWidth - 126, kBottomTop + 2, 110, 28});
    connect(btnAddDownloadTask, &TImageEx::Clicked, this, &TForm_SearchVideo::AddDownloadTask);
    connect(btnOnlineWatch, &TImageEx::Clicked, this, &TForm_SearchVideo::WatchOnline);
}

// Only visibility and tab pictures change; the grid and any running search are left as they are.
void TForm_SearchVideo::ShowKeywordPage(bool keywordPage)
{
    keywordPage_->setVisible(keywordPage);
    browsePage_->setVisible(!keywordPage);
    LoadSkinImage(keywordTab_, keywordPage ? "PageDown" : "PageUp");
    LoadSkinImage(browseTab_, keywordPage ? "PageUp" : "PageDown");
}

// Runs after the click has already toggled the box; if that left both unchecked, the clicked box
// is checked again, so a click never leaves both engines off.
void TForm_SearchVideo::KeepOneEngine(QCheckBox* clicked)
{
    if (!RadioButton_youtube->isChecked() && !RadioButton_yahoo->isChecked())
        clicked->setChecked(true);
}

// Only the two tab captions are watched, and the base filter's result is returned, so these events
// are not swallowed here.
bool TForm_SearchVideo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == keywordTabLabel_ || watched == browseTabLabel_) {
        auto* label = static_cast<QLabel*>(watched);
        if (event->type() == QEvent::Enter)
            SetTextColour(label, kMaroon);
        else if (event->type() == QEvent::Leave)
            SetTextColour(label, Qt::black);
        else if (event->type() == QEvent::MouseButtonRelease)
            ShowKeywordPage(label == keywordTabLabel_);
    }
    return QWidget::eventFilter(watched, event);
}

// Both searches are stopped before the close is accepted; with WA_DeleteOnClose the window is then
// deleted, and stopped searches send it nothing more.
void TForm_SearchVideo::closeEvent(QCloseEvent* event)
{
    StopBrowseSearch();
    StopKeywordSearch();
    event->accept();
}

void TForm_SearchVideo::AddDownloadTask()
{
    // FocusedRow is negative when no row has focus, and then nothing happens.
    const int row = tvSearchVideoList->FocusedRow();
    if (row < 0)
        return;
    // A copy: pages may arrive while the dialog is up.
    const TVideoSearchResult result = tvSearchVideoList->Rows().Row(row).Result;
    // A row without a vid is not offered as a task.
    if (result.vid.isEmpty())
        return;
    // The dialog runs inside the skin's WhileDimmed, and the lambda passes on whether the task was
    // confirmed.
    skin_->WhileDimmed([&] { return QueueResultDownload(main_, this, result); });
}

void TForm_SearchVideo::WatchOnline()
{
    // Whether the address is opened at all is decided in WatchResultOnline, which accepts only
    // http and https.
    const int row = tvSearchVideoList->FocusedRow();
    if (row >= 0)
        WatchResultOnline(tvSearchVideoList->Rows().Row(row).Result);
}

void TForm_SearchVideo::RefreshImage()
{
    // Fetches the row's thumbnail again under the current searchSerial_, so the result is dropped
    // if a new search starts first.
    const int row = tvSearchVideoList->FocusedRow();
    if (row >= 0)
        FetchThumbnail(row);
}
