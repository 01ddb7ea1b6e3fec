/*
 * Builds and lays out the duplicate finder's window: a folder tree on the left, a four-page stack
 * in the middle and a strip of picture buttons along the bottom. The constructor creates every
 * widget through BuildFrame and the Build…Page helpers, then sets the starting state. ShowPage
 * later switches the stacked page, hides all six strip buttons, shows only the chosen ones at the
 * right and refits the list columns through FitColumns. The scan engine runs on a background job:
 * its status hook writes scanPath_ under a mutex, and both quit and destruction ask it to stop
 * before joining. Closing only hides the window and asks a running scan to stop.
 */
#include "ui/duplicates/DeleteDuplicatesForm.h"

#include "ui/app/DialogTitle.h"
#include "ui/app/ImageEx.h"
#include "ui/app/WindowSkin.h"
#include "ui/duplicates/DuplicatesListModel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Fixed window size; ShowPage and FitColumns derive every position and width from these constants.
constexpr int kWidth = 705;
constexpr int kHeight = 501;
constexpr int kMargin = 6;
constexpr int kPanelWidth = 256;
constexpr int kStripHeight = 40;
constexpr QSize kButtonSize(110, 28);
// The content area starts just under the title bar. kMiddleHeight is what is left between it and
// the bottom button strip, that is 501 - 40 - kTop.
constexpr int kTop = kDialogTitleHeight + 4;
constexpr int kMiddleHeight = kHeight - kStripHeight - kTop;

// Plain-text labels, so a path or file name containing markup is shown literally rather than
// rendered.
QLabel* Label(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* BoldLabel(const QString& text, QWidget* parent)
{
    QLabel* label = Label(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// A captioned panel with its controls one below the other.
QGroupBox* Panel(const QString& caption, QWidget* parent, std::initializer_list<QWidget*> controls)
{
    auto* box = new QGroupBox(caption, parent);
    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(2);
    for (QWidget* control : controls)
        layout->addWidget(control);
    return box;
}
} // namespace

TDeleteDuplicatesForm::TDeleteDuplicatesForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // The timer is created but not started here; it ticks every 10 ms once something starts it,
    // and each tick calls ScanTimerTimer.
    skin_ = new WindowSkin(this, 6, 1);
    setFixedSize(kWidth, kHeight);
    BuildFrame();

    scanTimer_ = new QTimer(this);
    scanTimer_->setInterval(10);
    connect(scanTimer_, &QTimer::timeout, this, &TDeleteDuplicatesForm::ScanTimerTimer);

    // The window outlives its last close (it is only hidden), so the thread
    // of a scan still running is stopped and joined before the application ends.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        // Stop is requested before the join, so Join waits only for the scan to notice the request
        // rather than for the whole scan to finish.
        engine_.RequestStop();
        job_.Join();
    });
    // The engine calls this hook from the scan's thread, so scanPath_ is written only under
    // scanPathLock_; any reader on the UI thread must take the same lock.
    engine_.ShowScanMessage = [this](const QString& path) {
        const std::lock_guard lock(scanPathLock_);
        scanPath_ = path;
    };

    // As when first shown: the root, a reset, the drives, page 0, then the
    // captions of the basic mode.
    root_ = new QTreeWidgetItem(tvDiskDir, {"My Computer"});
    // root_ is parented to tvDiskDir, so the tree owns it and deletes it.
    root_->setIcon(0, style()->standardIcon(QStyle::SP_ComputerIcon));
    root_->setCheckState(0, Qt::Unchecked);
    Reset();
    LoadChildren(root_);
    ShowPage(pgOptions, {ScanNowButton}, true);
    labGroupNum->setText("Files in duplicate groups:");
    ShowFinishStatus(InitialFinishStatus());
    labDouble->setText("* Double click to open  your specified directory\n"
                       "* The selected duplicate files are older than the unselected one");
    // setCheckState on an item already in the tree, and the loading above, emit itemChanged, and
    // that handler records justTicked_. Clearing it here stops the user's first click on one of
    // those items from being mistaken for a tick, which would skip LoadChildren.
    justTicked_ = nullptr;
    // Centred here, so the opener's offset is added to the designed place.
    skin_->CentreOnScreen();
}

// Same stop-then-join order as on quit; the join is needed because the window can be destroyed
// without the application quitting.
TDeleteDuplicatesForm::~TDeleteDuplicatesForm()
{
    engine_.RequestStop();
    job_.Join();
}

void TDeleteDuplicatesForm::BuildFrame()
{
    btnExit = AddDialogTitle(*skin_, this, "Scan for duplicates");
    setWindowTitle("Kestrix Clipfolio");
    // close() reaches closeEvent, which only hides the window.
    connect(btnExit, &TImageEx::Clicked, this, &QWidget::close);

    panDriveDir = new QWidget(this);
    panDriveDir->setGeometry(kMargin, kTop, kPanelWidth, kMiddleHeight);
    auto* treeBox = new QGroupBox("Select Drives or Directories", panDriveDir);
    treeBox->setGeometry(0, 0, kPanelWidth, kMiddleHeight);
    tvDiskDir = new QTreeWidget(treeBox);
    tvDiskDir->setAccessibleName(treeBox->title());
    tvDiskDir->setHeaderHidden(true);
    tvDiskDir->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvDiskDir->setSelectionBehavior(QAbstractItemView::SelectRows);
    (new QVBoxLayout(treeBox))->addWidget(tvDiskDir);
    // While ticking_ is set, check changes are ignored here, so check states that code sets under
    // that flag do not start another Tick.
    connect(tvDiskDir, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node) {
        if (ticking_)
            return;
        Tick(node, node->checkState(0));
        justTicked_ = node;
    });
    // For a click on the check box, Qt emits itemChanged before itemClicked, so justTicked_ equals
    // node and no load happens. A click elsewhere finds justTicked_ null or a different item and
    // loads. Either way the exchange clears the mark.
    connect(tvDiskDir, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
        // A click on the tick mark only ticks; one on the label or icon loads.
        if (std::exchange(justTicked_, nullptr) != node)
            LoadChildren(node);
    });

    // The pages are added in the order of the Page enum (pgOptions = 0 to pgFinish = 3); ShowPage
    // and CurrentPage cast between the two, so the order must not change.
    DataNotebook = new QStackedWidget(this);
    DataNotebook->addWidget(BuildOptionsPage());
    DataNotebook->addWidget(BuildProgressPage());
    DataNotebook->addWidget(BuildResultsPage());
    DataNotebook->addWidget(BuildFinishPage());

    // Each entry holds a reference to a button member, so the loop below fills the member itself.
    const struct {
        TImageEx*& button;
        const char* picture;
        void (TDeleteDuplicatesForm::*click)();
    } buttons[] = {
        {BackButton, "BackButton", &TDeleteDuplicatesForm::BackButtonClick},
        {ExportButton, "ExportButton", &TDeleteDuplicatesForm::ExportButtonClick},
        {DeleteButton, "btnDelete", &TDeleteDuplicatesForm::DeleteButtonClick},
        {ScanNowButton, "ScanNowButton", &TDeleteDuplicatesForm::ScanNowButtonClick},
        {StopButton, "StopButton", &TDeleteDuplicatesForm::StopButtonClick},
        {FinishButton, "FinishButton", &TDeleteDuplicatesForm::FinishButtonClick},
    };
    for (const auto& b : buttons) {
        // Every button is placed at the origin; ShowPage moves the visible ones into the strip.
        b.button = skin_->AddButton(this, b.picture, {QPoint(0, 0), kButtonSize});
        connect(b.button, &TImageEx::Clicked, this, b.click);
    }
}

QWidget* TDeleteDuplicatesForm::BuildOptionsPage()
{
    auto* page = new QWidget;
    rbScanFileName = new QRadioButton("Scan for same name");
    rbScanFileBye = new QRadioButton("Scan for same byte");
    rbAllFiles = new QRadioButton("All files");
    rbDocumentfiles = new QRadioButton("Documents");
    rbPicturePhoto = new QRadioButton("Pictures and Photos");
    rbMusic = new QRadioButton("Music");
    rbVideoMovies = new QRadioButton("Video and Movies");
    rbZero = new QRadioButton("Zero-size files");
    cbFileModifyTime = new QCheckBox("Same date");
    cbFileSize = new QCheckBox("Same size");
    cbUserFileSize = new QCheckBox("When files size less than");
    sedUserFileSize = new QSpinBox;
    // The size limit is in KB, from 1 to 1,000,000.
    sedUserFileSize->setRange(1, 1000000);
    sedUserFileSize->setAccessibleName("Files size less than, KB");
    cbZero = new QCheckBox("Skip zero-size files");
    cbSystemPath = new QCheckBox("Protect system folders");
    cbSystemPath->setChecked(true);
    cbSystemFile = new QCheckBox("Protect other system files (*.sys,*.ocx,*.drv,*.dll)");
    cbSystemFile->setChecked(true);
    connect(rbZero, &QRadioButton::clicked, this, &TDeleteDuplicatesForm::rbZeroClick);

    auto* sizeRow = new QWidget;
    auto* sizeLayout = new QHBoxLayout(sizeRow);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    sizeLayout->addWidget(cbUserFileSize);
    sizeLayout->addWidget(sedUserFileSize);
    sizeLayout->addWidget(Label("KB", sizeRow));
    sizeLayout->addStretch();

    auto* filters = new QWidget;
    auto* filterGrid = new QGridLayout(filters);
    filterGrid->setContentsMargins(0, 0, 0, 0);
    const QRadioButton* types[] = {rbAllFiles, rbDocumentfiles, rbPicturePhoto, rbMusic, rbVideoMovies, rbZero};
    // Six filters, two per row: i / 2 gives the row and i % 2 the column, so rbZero (i = 5) lands
    // in row 2, column 1.
    for (int i = 0; i < 6; ++i)
        filterGrid->addWidget(const_cast<QRadioButton*>(types[i]), i / 2, i % 2);

    auto* layout = new QVBoxLayout(page);
    auto* mode = Panel("Scan Mode", page, {rbScanFileName, rbScanFileBye});
    // The two radio groups of the page are separate choices.
    auto* modeGroup = new QButtonGroup(page);
    modeGroup->addButton(rbScanFileName);
    modeGroup->addButton(rbScanFileBye);
    auto* typeGroup = new QButtonGroup(page);
    for (const QRadioButton* type : types)
        typeGroup->addButton(const_cast<QRadioButton*>(type));
    layout->addWidget(mode);
    layout->addWidget(Panel("  Scan Filter", page, {filters}));
    layout->addWidget(Panel("Duplicates also Have", page, {cbFileModifyTime, cbFileSize}));
    layout->addWidget(Panel("Don't Scan", page, {sizeRow, cbZero, cbSystemPath, cbSystemFile}));
    layout->addStretch();
    return page;
}

QWidget* TDeleteDuplicatesForm::BuildProgressPage()
{
    auto* page = new QWidget;
    ScanMessage = Label("", page);
    ScanMessage->setFrameShape(QFrame::Panel);
    ScanMessage->setFrameShadow(QFrame::Sunken);
    ScanMessage->setMinimumWidth(10);
    // With the Ignored horizontal policy, a long path in the status line cannot widen the page;
    // the text is clipped to the width the layout gives it.
    ScanMessage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    abDuplicates = BoldLabel("0", page);
    labGroupNum = Label("Files in duplicate groups:", page);
    abDupFiles = BoldLabel("0", page);
    abScanTime = BoldLabel("00:00:00", page);

    auto* counts = new QGridLayout;
    counts->addWidget(Label("Duplicate groups found:", page), 0, 0);
    counts->addWidget(abDuplicates, 0, 1);
    counts->addWidget(labGroupNum, 1, 0);
    counts->addWidget(abDupFiles, 1, 1);
    counts->addWidget(Label("Elapsed time:", page), 2, 0);
    counts->addWidget(abScanTime, 2, 1);
    counts->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(BoldLabel("Scanning in process", page));
    layout->addWidget(ScanMessage);
    layout->addSpacing(12);
    layout->addLayout(counts);
    layout->addStretch();
    return page;
}

QWidget* TDeleteDuplicatesForm::BuildResultsPage()
{
    auto* page = new QWidget;
    panResult_Hint = BoldLabel("Please take caution before you delete the duplicate files.", page);
    panResult_Hint->setStyleSheet("color: red;");

    DuplicatesListView = new QTableView(page);
    DuplicatesListView->setAccessibleName("Duplicate files");
    // The model keeps a reference to list_ rather than a copy, so list_ must outlive it. When
    // list_ changes, the model has to be told through Rebuilt or MarksChanged.
    model_ = new DuplicatesListModel(list_, this);
    DuplicatesListView->setModel(model_);
    DuplicatesListView->setShowGrid(true);
    DuplicatesListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    DuplicatesListView->setSelectionMode(QAbstractItemView::SingleSelection);
    DuplicatesListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DuplicatesListView->setTabKeyNavigation(false); // rows are chosen with the arrows; Tab leaves
    DuplicatesListView->setWordWrap(false);
    DuplicatesListView->setTextElideMode(Qt::ElideMiddle);
    DuplicatesListView->verticalHeader()->hide();
    DuplicatesListView->verticalHeader()->setDefaultSectionSize(20);
    DuplicatesListView->horizontalHeader()->setSectionsClickable(true);
    DuplicatesListView->horizontalHeader()->setHighlightSections(false);
    // At least the designed 55 and 105 pixels, wider where this platform's
    // font and date format need it for "1024 KB" and a date with seconds.
    const QFontMetrics metrics(DuplicatesListView->font());
    // The 14 pixels leave room for cell padding. For example, if "1024 KB" measures 48 pixels, the
    // column gets 62 instead of 55.
    const int sizeWidth = std::max(55, metrics.horizontalAdvance("1024 KB") + 14);
    const int timeWidth = std::max(
        105, metrics.horizontalAdvance(ResultTimeText(QDateTime(QDate(2026, 12, 28), QTime(23, 58, 58)))) + 14);
    // One width per column in enum order. The last column is the hidden rcResultFlag, so its 0 is
    // never seen. FitColumns later replaces the first column's 310.
    const int widths[] = {310, sizeWidth, timeWidth, timeWidth, 43, 0};
    for (int column = 0; column < 6; ++column)
        DuplicatesListView->setColumnWidth(column, widths[column]);
    DuplicatesListView->setColumnHidden(rcResultFlag, true);
    DuplicatesListView->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter goes on both the viewport, which receives mouse events, and the view, which
    // receives key events, so this form's eventFilter sees both.
    DuplicatesListView->viewport()->installEventFilter(this);
    DuplicatesListView->installEventFilter(this);
    connect(DuplicatesListView->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TDeleteDuplicatesForm::DuplicatesListViewColumnClick);
    connect(DuplicatesListView, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { DuplicatesListViewDblClick(index.row()); });

    ResultMenu = new QMenu(this);
    QAction* open = ResultMenu->addAction("Open with Directory", this, &TDeleteDuplicatesForm::OpenwithDirectory1Click);
    // The default action is shown in bold in the menu.
    ResultMenu->setDefaultAction(open);
    ResultMenu->addAction("Property", this, &TDeleteDuplicatesForm::Property1Click);
    ResultMenu->addAction("Show file", this, &TDeleteDuplicatesForm::Showfile1Click);
    connect(DuplicatesListView, &QTableView::customContextMenuRequested, this, [this](const QPoint& at) {
        // A right click on empty space below the rows opens no menu, so the handlers always act on
        // a real row.
        if (DuplicatesListView->indexAt(at).isValid())
            ResultMenu->popup(DuplicatesListView->viewport()->mapToGlobal(at));
    });

    abStatus = BoldLabel("", page);
    labDouble = Label("", page);
    cbSelectAllDel = new QCheckBox("Select All Duplicates", page);
    connect(cbSelectAllDel, &QCheckBox::clicked, this, &TDeleteDuplicatesForm::cbSelectAllDelClick);

    rbDeleteToRec = new QRadioButton("Remove to recycle bin");
    rbDeleteFile = new QRadioButton("Delete directly");
    rbFilePulveriz = new QRadioButton("Pulverize");
    auto* options = new QGroupBox("File Deletion Options", page);
    auto* optionsLayout = new QHBoxLayout(options);
    for (QRadioButton* option : {rbDeleteToRec, rbDeleteFile, rbFilePulveriz})
        optionsLayout->addWidget(option);
    optionsLayout->addStretch();

    auto* note = new QHBoxLayout;
    note->addWidget(BoldLabel("Note:", page), 0, Qt::AlignTop);
    note->addWidget(labDouble, 1);
    note->addWidget(cbSelectAllDel, 0, Qt::AlignTop);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panResult_Hint);
    layout->addWidget(DuplicatesListView, 1);
    layout->addWidget(abStatus);
    layout->addLayout(note);
    layout->addWidget(options);
    return page;
}

QWidget* TDeleteDuplicatesForm::BuildFinishPage()
{
    auto* page = new QWidget;
    FinishListView = new QTreeWidget(page);
    FinishListView->setAccessibleName("Processed files");
    FinishListView->setRootIsDecorated(false);
    FinishListView->setHeaderLabels({"File", "Status"});
    // Starting widths only; FitColumns resets column 0 to fit the page.
    FinishListView->setColumnWidth(0, 520);
    FinishListView->setColumnWidth(1, 120);
    FinishListView->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    FinishListView->setTextElideMode(Qt::ElideMiddle);

    auto* results = new QGroupBox("Results", page);
    DelStatus1 = Label("", results);
    DelStatus2 = Label("", results);
    DelStatus3 = Label("", results);
    auto* resultsLayout = new QVBoxLayout(results);
    for (QLabel* line : {DelStatus1, DelStatus2, DelStatus3})
        resultsLayout->addWidget(line);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FinishListView, 1);
    layout->addWidget(results);
    return page;
}

void TDeleteDuplicatesForm::ShowPage(Page page, std::initializer_list<TImageEx*> visible, bool folderPanel)
{
    panDriveDir->setVisible(folderPanel);
    // With the folder panel shown, the page starts at 6 + 256 + 4 = 266 and is 705 - 6 - 266 = 433
    // wide; without it, it starts at 6 and is 693 wide.
    const int left = folderPanel ? kMargin + kPanelWidth + 4 : kMargin;
    DataNotebook->setGeometry(left, kTop, kWidth - kMargin - left, kMiddleHeight);
    DataNotebook->setCurrentIndex(page);
    // All six buttons are hidden first, so a button not listed in visible never stays on screen
    // from an earlier page.
    for (TImageEx* button : {BackButton, ExportButton, DeleteButton, ScanNowButton, StopButton, FinishButton})
        button->hide();
    // The visible buttons sit side by side at the right end of the strip.
    int x = kWidth - kMargin - int(visible.size()) * (kButtonSize.width() + 6) + 6;
    // With three visible buttons, x starts at 705 - 6 - 3 × 116 + 6 = 357, giving positions 357,
    // 473 and 589. The last one ends at 699, the right margin. Each button is vertically centred
    // in the strip at y = 461 + 6 = 467.
    for (TImageEx* button : visible) {
        button->move(x, kHeight - kStripHeight + (kStripHeight - kButtonSize.height()) / 2);
        button->show();
        x += kButtonSize.width() + 6;
    }
    // The page width just changed, so the first columns are refitted.
    FitColumns();
}

TDeleteDuplicatesForm::Page TDeleteDuplicatesForm::CurrentPage() const
{
    // Valid only while the stack's indices match the Page enum, as BuildFrame sets them up.
    return Page(DataNotebook->currentIndex());
}

void TDeleteDuplicatesForm::FitColumns()
{
    // The first column of each list takes the width the others leave, less 20.
    int others = 0;
    // Sums the columns from rcFileSize through rcGroup, which must be consecutive in the column
    // enum. The hidden flag column is left out.
    for (int column = rcFileSize; column <= rcGroup; ++column)
        others += DuplicatesListView->columnWidth(column);
    const int listWidth = DataNotebook->width();
    // With the design widths, others = 55 + 105 + 105 + 43 = 308. A 693-wide page then gives 693 -
    // 308 - 20 = 365. A 433-wide page would give 105, which is still above the floor of 100.
    DuplicatesListView->setColumnWidth(rcNameAndPath, std::max(100, listWidth - others - 20));
    // For example, 433 - 120 - 20 = 293 for the file column on a 433-wide page.
    FinishListView->setColumnWidth(0, std::max(100, listWidth - FinishListView->columnWidth(1) - 20));
}

void TDeleteDuplicatesForm::closeEvent(QCloseEvent* event)
{
    // Hidden, not destroyed; nobody can show this window again, so a scan
    // it runs has no one to report to.
    event->ignore();
    // The stop is only requested, not joined, so closing does not block the UI; the join happens
    // on quit or destruction.
    engine_.RequestStop();
    hide();
}
