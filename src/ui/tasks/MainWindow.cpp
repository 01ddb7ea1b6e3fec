// The main window's construction: layout, pictures, menus, tray icon and the
// home-made scroll bars. The commands are in MainWindowCommands.cpp.
#include "ui/tasks/MainWindow.h"

#include "core/app/Settings.h"
#include "core/tasks/GridScroll.h"
#include "ui/app/AppCommands.h"
#include "ui/app/ImageEx.h"
#include "ui/app/LogWindow.h"
#include "ui/app/PlainText.h"
#include "ui/app/SkinImage.h"
#include "ui/app/TextLink.h"
#include "ui/app/WindowSkin.h"
#include "ui/tasks/QtTaskGrid.h"
#include "ui/tasks/SkinScrollBar.h"
#include "ui/tasks/TaskDialogHook.h"

#include <QCheckBox>
#include <QEvent>
#include <QInputDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QTimer>

namespace {
constexpr int kWidth = 800;
constexpr int kHeight = 580;
constexpr int kTitleHeight = 100;
constexpr int kBottomHeight = 70;
constexpr int kFrameWidth = 12;
// Thickness of each custom scroll bar and the side of the square corner panel between them.
constexpr int kBar = 13;
// The grid's space including the custom scroll bars: x 12, y 130, 776 wide and 580 − 70 − 10 − 130
// = 370 high; ShowScrollBars carves the table and both bars out of it.
const QRect kGridArea(kFrameWidth, 130, kWidth - 2 * kFrameWidth, kHeight - kBottomHeight - 10 - 130);
constexpr int kHintRight = 555;
const QColor kBackground(0xef, 0xef, 0xef); // 15724527
const QColor kCornerHover(0xff, 0x80, 0x00); // 33023

// Makes a plain-text label with a pixel-sized font and the given text colour; every non-link label
// in the window is built here.
QLabel* PlainLabel(QWidget* parent, const QString& text, const QRect& geometry, const QColor& colour, int pixels)
{
    QLabel* label = PlainTextLabel(text, parent, geometry);
    QFont font = label->font();
    font.setPixelSize(pixels);
    label->setFont(font);
    SetTextColour(label, colour);
    return label;
}
} // namespace

TForm_BAT::TForm_BAT(TForm_Log* log, QWidget* parent) : QWidget(parent, Qt::Window), log_(log)
{
    setWindowTitle("Kestrix Reelhaven");
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);
    skin_ = new WindowSkin(this, 6, 1);

    // Build order matters: BuildBody creates the table, the custom bars and the corner panel that
    // the grid wrapper, the model connections and PlaceThumbs use. BuildMenus must come before
    // BuildTray, which hands the tray icon the tray menu.
    BuildBody();
    BuildTitle();
    BuildBottom();
    grid_ = std::make_unique<QtTaskGrid>(table_);
    InitTaskGrid(*grid_);
    // Every change of the queue shows in the grid, so the grid's changes
    // (and edits, see EditTask) tell when to save it.
    queueSave_ = new QTimer(this);
    // SaveQueue is connected only to this timer's timeout; the model signals below go to
    // QueueChanged instead.
    queueSave_->setSingleShot(true);
    queueSave_->setInterval(300);
    connect(queueSave_, &QTimer::timeout, this, &TForm_BAT::SaveQueue);
    QAbstractItemModel* model = table_->model();
    connect(model, &QAbstractItemModel::dataChanged, this, &TForm_BAT::QueueChanged);
    connect(model, &QAbstractItemModel::rowsInserted, this, &TForm_BAT::QueueChanged);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TForm_BAT::QueueChanged);
    PlaceThumbs();
    BuildMenus();
    BuildTray();
    BuildKeys();
    // The box is set from the stored flag before the clicked connection, and setChecked does not
    // emit clicked, so only the user's clicks write the flag back.
    popBox_->setChecked(ReadPopBoxShowFlag() > 0);
    connect(popBox_, &QCheckBox::clicked, this, [](bool checked) { WritePopBoxShowFlag(checked ? 1 : 0); });
    skin_->CentreOnScreen();
    // The add task and upload dialogs.
    OpenTaskDialog = ShowTaskDialogForRequest;
    // Asks in a password-echo input dialog; the text is written to password even on cancel, and
    // the returned flag tells whether OK was pressed.
    AskPassword = [](QWidget* opener, const QString& userName, QString& password) {
        bool ok = false;
        password = QInputDialog::getText(opener, "Kestrix Clipfolio", "Password of " + userName + ":",
                                         QLineEdit::Password, QString(), &ok);
        return ok;
    };
    // Asks Qt each time it is called, so the answer follows the current desktop.
    HasNotificationArea = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
}

TImageEx* TForm_BAT::AddHintedButton(const QString& name, const QRect& geometry, const QString& hint,
                                     QLabel* hintLabel)
{
    TImageEx* button = skin_->AddButton(this, name, geometry);
    button->setAccessibleDescription(hint);
    // Several buttons can share one hint label: entering any of them puts its own hint, elided to
    // the label's width, into the label and shows it, and leaving hides it. The label is the
    // connection context, so the connections end with the label.
    connect(button, &TImageEx::MouseEnter, hintLabel, [hintLabel, hint] {
        hintLabel->setText(hintLabel->fontMetrics().elidedText(hint, Qt::ElideRight, hintLabel->width()));
        hintLabel->show();
    });
    connect(button, &TImageEx::MouseLeave, hintLabel, &QLabel::hide);
    return button;
}

void TForm_BAT::BuildTitle()
{
    skin_->AddPicture(this, "MainTitle", {0, 0, kWidth, kTitleHeight}, true);
    // From the left frame to just before the "Log" link, so the longest
    // hint fits whole and never runs into the links.
    hint_ = PlainLabel(this, {}, {kFrameWidth, 80, kHintRight - kFrameWidth, 16}, Qt::white, 11);
    hint_->hide();

    struct Tool {
        const char* name;
        const char* hint;
        std::function<void()> action;
    };
    const Tool tools[] = {
        {"btnSearchVideo", "Search and download online videos", [this] { OpenTool(ToolWindow::Search); }},
        {"btnUpload", "Add a task to upload videos to YouTube", [this] { Upload(); }},
        {"btnDownload", "Add a task to download a video from YouTube, Google or Yahoo", [this] { Download(); }},
        {"btnConvert", "Add a task to convert a video file", [this] { Convert(); }},
        {"btnYoutubeManager", "Manage your YouTube account", [this] { OpenTool(ToolWindow::AccountManager); }},
        {"btnCapture", "Capture videos, audios and pictures", [this] { OpenTool(ToolWindow::Capture); }},
        {"btnPlay", "Play media files on your computer", [this] { OpenTool(ToolWindow::Player); }},
        {"btnDeleteDuplicates", "Scan and destroy the duplicate files to save your drive space",
         [this] { OpenTool(ToolWindow::Duplicates); }},
        {"btnFilePulverizer", "Permanently erase a file (can not be recovered)", [this] { ShredFiles(); }},
    };
    // Nine 80-pixel tool buttons stepped 82 pixels apart from x 12, leaving 2 pixels between
    // neighbours; the last starts at 12 + 8 × 82 = 668 and ends at 748.
    int x = kFrameWidth;
    for (const Tool& tool : tools) {
        TImageEx* button = AddHintedButton(tool.name, {x, 10, 80, 60}, tool.hint, hint_);
        connect(button, &TImageEx::Clicked, this, tool.action);
        x += 82;
    }

    // Minimise and exit sit in the top-right corner at x 762 and 780; exit goes through close, so
    // closeEvent decides what closing does.
    TImageEx* minimise = skin_->AddButton(this, "btnMinimize", {kWidth - 38, 6, 13, 12});
    TImageEx* exit = skin_->AddButton(this, "btnExit", {kWidth - 20, 6, 13, 12});
    connect(minimise, &TImageEx::Clicked, this, &TForm_BAT::Minimise);
    connect(exit, &TImageEx::Clicked, this, &QWidget::close);

    struct Link {
        const char* text;
        const char* picture;
        int x;
        std::function<void()> action;
    };
    const Link links[] = {
        {"Log", "LinkLog", 560, [this] { ShowLog(); }},
        {"Help", "LinkHelp", 610, [] { ShowHelp(); }},
        {"About", "LinkAbout", 665, [this] { ShowAbout(*skin_); }},
        {"Update", "LinkUpdate", 725, [this] { if (RunManualUpdate(*skin_)) emit ApplicationExit(); }},
    };
    // Each link is a 12-pixel picture at its x with a 50-pixel text label 15 pixels to its right.
    for (const Link& link : links) {
        skin_->AddPicture(this, link.picture, {link.x, 82, 12, 12}, true);
        auto* label = new TextLink(link.text, this);
        label->setGeometry(link.x + 15, 80, 50, 16);
        connect(label, &TextLink::Clicked, this, link.action);
    }
}

void TForm_BAT::BuildBody()
{
    // The main panel behind the grid and the labels drags the window too.
    auto* panel = new QWidget(this);
    // 776 × 410 pixels: the body between the title and bottom strips and inside the 12-pixel
    // frames.
    panel->setGeometry(kFrameWidth, kTitleHeight, kWidth - 2 * kFrameWidth, kHeight - kTitleHeight - kBottomHeight);
    skin_->AddDragHandle(panel);
    skin_->AddPicture(this, "MainLeft", {0, kTitleHeight, kFrameWidth, kHeight - kTitleHeight - kBottomHeight}, true);
    skin_->AddPicture(this, "MainRight",
                      {kWidth - kFrameWidth, kTitleHeight, kFrameWidth, kHeight - kTitleHeight - kBottomHeight}, true);

    QLabel* listLabel =
        PlainLabel(this, "My task list (you can create tasks to upload, download and convert videos) ",
                   {kFrameWidth + 4, 106, 520, 18}, QColor(0x1c, 0x2c, 0x40), 12);
    // The caption is a child of the window, not of the panel, so it is made a drag handle of its
    // own.
    skin_->AddDragHandle(listLabel);
    // One right-aligned hint label serves both the Move up and Move down buttons to its right.
    rightHint_ = PlainLabel(this, {}, {560, 106, 170, 18}, QColor(0x1c, 0x2c, 0x40), 11);
    rightHint_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rightHint_->hide();
    connect(AddHintedButton("btnSetUp", {kWidth - 62, 104, 22, 21}, "Move up", rightHint_), &TImageEx::Clicked,
            this, &TForm_BAT::MoveUp);
    connect(AddHintedButton("btnSetDown", {kWidth - 36, 104, 22, 21}, "Move down", rightHint_),
            &TImageEx::Clicked, this, &TForm_BAT::MoveDown);

    table_ = new QTableWidget(this);
    SetUpTaskTable(table_);
    // The viewport, not the table, receives the mouse events; eventFilter uses them for the grid
    // menu and for dragging the window from empty grid space.
    table_->viewport()->installEventFilter(this);
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this] { EditTask(); });
    for (QScrollBar* bar : {table_->verticalScrollBar(), table_->horizontalScrollBar()}) {
        // The custom thumbs follow the table's own scroll bars whenever their value or range
        // changes, whatever moved them.
        connect(bar, &QScrollBar::valueChanged, this, &TForm_BAT::PlaceThumbs);
        connect(bar, &QScrollBar::rangeChanged, this, &TForm_BAT::PlaceThumbs);
    }

    vBar_ = new SkinScrollBar(Qt::Vertical, *skin_, this);
    hBar_ = new SkinScrollBar(Qt::Horizontal, *skin_, this);
    QScrollBar* vertical = table_->verticalScrollBar();
    QScrollBar* horizontal = table_->horizontalScrollBar();
    // The custom bars only emit requests; each is applied to the table's real scroll bar, which
    // clamps to its range and whose change comes back through PlaceThumbs. A line step adds d, a
    // page step d times the page step: d = −1 with page step 10 moves value 25 to 15.
    connect(vBar_, &SkinScrollBar::LineStep, this, [vertical](int d) { vertical->setValue(vertical->value() + d); });
    connect(hBar_, &SkinScrollBar::LineStep, this,
            [horizontal](int d) { horizontal->setValue(horizontal->value() + d); });
    connect(vBar_, &SkinScrollBar::PageStep, this,
            [vertical](int d) { vertical->setValue(vertical->value() + d * vertical->pageStep()); });
    connect(hBar_, &SkinScrollBar::PageStep, this,
            [horizontal](int d) { horizontal->setValue(horizontal->value() + d * horizontal->pageStep()); });
    // A dragged thumb position is turned back into a scroll value with
    // GridScroll::FirstFromPosition against the bar's maximum.
    connect(vBar_, &SkinScrollBar::ThumbDragged, this, [vertical](int position) {
        vertical->setValue(GridScroll::FirstFromPosition(position, vertical->maximum()));
    });
    connect(hBar_, &SkinScrollBar::ThumbDragged, this, [horizontal](int position) {
        horizontal->setValue(GridScroll::FirstFromPosition(position, horizontal->maximum()));
    });

    // A dark square holding the '+' toggle; corner_ is watched by eventFilter, which hands its
    // events to CornerEvent.
    cornerPanel_ = new QWidget(this);
    cornerPanel_->setAutoFillBackground(true);
    QPalette dark = cornerPanel_->palette();
    dark.setColor(QPalette::Window, QColor(0x12, 0x27, 0x44));
    cornerPanel_->setPalette(dark);
    corner_ = PlainLabel(cornerPanel_, "+", {0, 0, kBar, kBar}, Qt::white, 13);
    corner_->setAlignment(Qt::AlignCenter);
    corner_->setCursor(Qt::PointingHandCursor);
    corner_->installEventFilter(this);
    // Called last because it positions the table, both bars and the corner panel, all created
    // above.
    ShowScrollBars(true);
}

void TForm_BAT::BuildBottom()
{
    // top is 580 − 70 = 510, so the check boxes sit at y 522 and 548 and the start button at 518.
    const int top = kHeight - kBottomHeight;
    skin_->AddPicture(this, "MainBottom", {0, top, kWidth, kBottomHeight}, true);
    const auto box = [this](const QString& text, int y) {
        auto* check = new QCheckBox(text, this);
        check->setGeometry(kFrameWidth + 4, y, 400, 20);
        SetTextColour(check, Qt::white);
        return check;
    };
    shutDown_ = box("Shut down the computer once all the tasks are complete.", top + 12);
    popBox_ = box("Notify the latest videos on YouTube upon program startup.", top + 38);

    // Skip is built directly rather than through the skin's AddButton, and starts hidden.
    skip_ = new TImageEx(this);
    skip_->setObjectName("btnSkip");
    skip_->setAccessibleName("Skip");
    skip_->setGeometry(kWidth - 400, top + 13, 193, 45);
    LoadSkinImage(skip_, "btnSkip");
    skip_->hide();
    start_ = skin_->AddButton(this, "btnStart", {kWidth - 172, top + 8, 157, 55});
    // Stop has no hover picture: it keeps its designed look.
    stop_ = new TImageEx(this);
    stop_->setObjectName("btnStop");
    stop_->setAccessibleName("Stop");
    // Stop occupies the start button's exact rectangle and starts hidden.
    stop_->setGeometry(start_->geometry());
    LoadSkinImage(stop_, "btnStop1");
    stop_->hide();
    connect(start_, &TImageEx::Clicked, this, &TForm_BAT::Start);
    connect(stop_, &TImageEx::Clicked, this, &TForm_BAT::Stop);
    connect(skip_, &TImageEx::Clicked, this, &TForm_BAT::Skip);
}

void TForm_BAT::BuildMenus()
{
    gridMenu_ = new QMenu(this);
    // Connects a new menu action's triggered signal to a parameterless TForm_BAT command.
    const auto add = [this](QMenu* menu, const QString& text, void (TForm_BAT::*command)()) {
        connect(menu->addAction(text), &QAction::triggered, this, command);
    };
    add(gridMenu_, "Add Download Task", &TForm_BAT::Download);
    add(gridMenu_, "Add Convert Task", &TForm_BAT::Convert);
    add(gridMenu_, "Add Upload Task", &TForm_BAT::Upload);
    gridMenu_->addSeparator();
    add(gridMenu_, "Edit Task", &TForm_BAT::EditTask);
    add(gridMenu_, "Delete Task", &TForm_BAT::DeleteTasks);
    gridMenu_->addSeparator();
    add(gridMenu_, "Reset Task", &TForm_BAT::ResetCurrentTask);
    gridMenu_->addSeparator();
    add(gridMenu_, "Up", &TForm_BAT::MoveUp);
    add(gridMenu_, "Down", &TForm_BAT::MoveDown);
    gridMenu_->addSeparator();
    add(gridMenu_, "Clear All Task", &TForm_BAT::ClearAllTasks);
    gridMenu_->addSeparator();
    add(gridMenu_, "Start", &TForm_BAT::Start);
    add(gridMenu_, "Stop", &TForm_BAT::Stop);
    gridMenu_->addSeparator();
    add(gridMenu_, "Open Destination Directory", &TForm_BAT::OpenDestination);
    add(gridMenu_, "Play Destination Video", &TForm_BAT::PlayDestination);
    gridMenu_->addSeparator();
    add(gridMenu_, "Show Log", &TForm_BAT::ShowLog);

    trayMenu_ = new QMenu(this);
    // Builds a slot that opens the given tool window, for the tray entries whose command needs an
    // argument.
    const auto tool = [this](ToolWindow window) { return [this, window] { OpenTool(window); }; };
    add(trayMenu_, "Main Window", &TForm_BAT::ShowMainWindow);
    trayMenu_->addSeparator();
    add(trayMenu_, "Upload Video", &TForm_BAT::Upload);
    add(trayMenu_, "Download Video", &TForm_BAT::Download);
    add(trayMenu_, "Convert Video", &TForm_BAT::Convert);
    trayMenu_->addSeparator();
    connect(trayMenu_->addAction("Search Video"), &QAction::triggered, this, tool(ToolWindow::Search));
    connect(trayMenu_->addAction("Capture Video"), &QAction::triggered, this, tool(ToolWindow::Capture));
    connect(trayMenu_->addAction("Play Video"), &QAction::triggered, this, tool(ToolWindow::Player));
    connect(trayMenu_->addAction("YouTube Manager"), &QAction::triggered, this, tool(ToolWindow::AccountManager));
    trayMenu_->addSeparator();
    connect(trayMenu_->addAction("Destroy Duplicates"), &QAction::triggered, this, tool(ToolWindow::Duplicates));
    add(trayMenu_, "Shred Files", &TForm_BAT::ShredFiles);
    trayMenu_->addSeparator();
    connect(trayMenu_->addAction("About..."), &QAction::triggered, this, [this] { ShowAbout(*skin_); });
    connect(trayMenu_->addAction("Exit"), &QAction::triggered, this, &QWidget::close);
}

void TForm_BAT::BuildTray()
{
    tray_ = new QSystemTrayIcon(QIcon(SkinPicture("AppIcon")), this);
    tray_->setToolTip(kTrayTip);
    tray_->setContextMenu(trayMenu_);
    // Only a double click on the icon reopens the main window; other activations are left to the
    // platform and the context menu.
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            ShowMainWindow();
    });
    tray_->show();
}

void TForm_BAT::PlaceThumbs()
{
    const QScrollBar* vertical = table_->verticalScrollBar();
    const QScrollBar* horizontal = table_->horizontalScrollBar();
    // Each custom thumb is placed from its table bar's value and maximum through
    // GridScroll::Position, so both thumbs match the table after any scroll or range change.
    vBar_->PlaceThumb(GridScroll::Position(vertical->value(), vertical->maximum()));
    hBar_->PlaceThumb(GridScroll::Position(horizontal->value(), horizontal->maximum()));
}

void TForm_BAT::ShowScrollBars(bool show)
{
    barsShown_ = show;
    const int bar = show ? kBar : 0;
    // With bars shown the table gives up 13 pixels on the right and bottom, leaving 763 × 357;
    // hidden, it fills the full 776 × 370. The bars always keep their geometry and only change
    // visibility.
    table_->setGeometry(kGridArea.adjusted(0, 0, -bar, -bar));
    // The vertical bar's x is 787 + 1 − 13 = 775, where 787 is kGridArea.right(), the last pixel
    // column inside the area; the horizontal bar's y works out the same way to 487.
    vBar_->setGeometry(kGridArea.right() + 1 - kBar, kGridArea.top(), kBar, kGridArea.height() - kBar);
    hBar_->setGeometry(kGridArea.left(), kGridArea.bottom() + 1 - kBar, kGridArea.width() - kBar, kBar);
    vBar_->setVisible(show);
    hBar_->setVisible(show);
    // Shown bars leave the corner between them; hidden ones move the corner
    // panel 13 pixels down, below the grid.
    cornerPanel_->setGeometry(kGridArea.right() + 1 - kBar, kGridArea.bottom() + 1 - kBar + (show ? 0 : kBar), kBar,
                              kBar);
    // Raised above its siblings so no other widget covers it.
    cornerPanel_->raise();
    PlaceThumbs();
}

void TForm_BAT::CornerEvent(QEvent* event)
{
    // The label's text is the mode: '+' leaves the bars as they are and only highlights on hover,
    // while an empty label makes the bars follow the mouse, shown on Enter and hidden on Leave. A
    // click flips the mode; flipping back to '+' sets the hover colour since the mouse is still
    // over the label.
    const bool plus = corner_->text() == "+";
    switch (event->type()) {
    case QEvent::Enter:
        if (plus)
            SetTextColour(corner_, kCornerHover);
        else
            ShowScrollBars(true);
        break;
    case QEvent::Leave:
        if (plus)
            SetTextColour(corner_, Qt::white);
        else
            ShowScrollBars(false);
        break;
    case QEvent::MouseButtonRelease:
        corner_->setText(plus ? QString() : QStringLiteral("+"));
        SetTextColour(corner_, plus ? Qt::white : kCornerHover);
        break;
    default:
        break;
    }
}

bool TForm_BAT::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == corner_) {
        CornerEvent(event);
        // Corner events are only observed, never consumed, so the label still receives them.
        return false;
    }
    if (watched == table_->viewport()) {
        // Only mouse events concern the grid's menu and the window drag.
        auto* mouse = dynamic_cast<QMouseEvent*>(event);
        if (!mouse)
            return QWidget::eventFilter(watched, event);
        // A right-button release anywhere in the viewport, over a cell or not, opens the grid menu
        // at the cursor and is consumed.
        if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::RightButton) {
            gridMenu_->popup(mouse->globalPosition().toPoint());
            return true;
        }
        const bool mouseEvent = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove
                                || event->type() == QEvent::MouseButtonRelease;
        // Presses, moves and releases over space with no cell drag the window, and the skin's
        // HandleDrag decides whether they are consumed. Double clicks are not among them, and
        // events over cells reach the table.
        if (mouseEvent && !table_->indexAt(mouse->position().toPoint()).isValid())
            return skin_->HandleDrag(table_->viewport(), event);
    }
    return QWidget::eventFilter(watched, event);
}
