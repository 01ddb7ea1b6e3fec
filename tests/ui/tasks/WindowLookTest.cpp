// Menus, hints, the corner label and the home-made scroll bars.
#include "MainWindowFixture.h"

#include "ui/tasks/SkinScrollBar.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTableWidget>

namespace {
// Separators become "-" so that a whole menu's layout can be compared as one list.
QStringList MenuTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

void Enter(QWidget* widget)
{
    // A synthetic enter event at (1, 1) triggers the widget's hover handling without moving the
    // real cursor.
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(widget, &event);
}

void Leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

void SendMouse(QWidget* widget, QEvent::Type type, QPoint global, Qt::MouseButtons buttons)
{
    // The global point is mapped to widget coordinates so that both positions in the event agree;
    // callers pass NoButton as the button state for a release.
    const QPointF local = widget->mapFromGlobal(global);
    QMouseEvent event(type, local, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}
} // namespace

TEST_F(MainWindowTest, MenusListTheirEntriesInOrder)
{
    EXPECT_EQ(MenuTexts(window->GridMenu()),
              QStringList({"Add Download Task", "Add Convert Task", "Add Upload Task", "-", "Edit Task",
                           "Delete Task", "-", "Reset Task", "-", "Up", "Down", "-", "Clear All Task", "-",
                           "Start", "Stop", "-", "Open Destination Directory", "Play Destination Video", "-",
                           "Show Log"}));
    EXPECT_EQ(MenuTexts(window->TrayMenu()),
              QStringList({"Main Window", "-", "Upload Video", "Download Video", "Convert Video", "-",
                           "Search Video", "Capture Video", "Play Video", "YouTube Manager", "-",
                           "Destroy Duplicates", "Shred Files", "-", "About...", "Exit"}));
}

TEST_F(MainWindowTest, ToolButtonsShowTheirHintsWhileHovered)
{
    // Left-hand tool buttons use HintLabel, which is shown while the button is hovered and hidden
    // again when the mouse leaves.
    auto* download = window->findChild<TImageEx*>("btnDownload");
    ASSERT_NE(download, nullptr);
    Enter(download);
    EXPECT_FALSE(window->HintLabel()->isHidden());
    EXPECT_EQ(window->HintLabel()->text(), "Add a task to download a video from YouTube, Google or Yahoo");
    Leave(download);
    EXPECT_TRUE(window->HintLabel()->isHidden());

    // The move-up button uses the right-hand hint label and leaves the left one hidden.
    auto* up = window->findChild<TImageEx*>("btnSetUp");
    Enter(up);
    EXPECT_EQ(window->RightHintLabel()->text(), "Move up");
    EXPECT_FALSE(window->RightHintLabel()->isHidden());
    EXPECT_TRUE(window->HintLabel()->isHidden());
}

TEST_F(MainWindowTest, TitleButtonsAndTheTrayIconHideAndShowTheWindow)
{
    // The notification-area check is replaced so the result does not depend on the desktop having
    // a tray.
    window->HasNotificationArea = [] { return true; };
    window->show();
    // Clicked(nullptr) calls the button's click handler directly; with a tray available,
    // minimising hides the window.
    window->findChild<TImageEx*>("btnMinimize")->Clicked(nullptr);
    EXPECT_FALSE(window->isVisible());
    auto* tray = window->findChild<QSystemTrayIcon*>();
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->toolTip(), "Kestrix Clipfolio 2009.1.1");
    EXPECT_EQ(tray->contextMenu(), window->TrayMenu());
    // A single click on the tray icon leaves the window hidden; only a double click shows it
    // again.
    emit tray->activated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(window->isVisible());
    emit tray->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(window->isVisible());

    QSignalSpy exits(window.get(), &TForm_BAT::ApplicationExit);
    // Exit hides the window and emits ApplicationExit exactly once.
    window->findChild<TImageEx*>("btnExit")->Clicked(nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(exits.count(), 1);
}

TEST_F(MainWindowTest, WithoutANotificationAreaMinimiseKeepsTheWindowReachable)
{
    // Without a tray, minimise leaves the window visible but minimised, and ShowMainWindow
    // restores it.
    window->HasNotificationArea = [] { return false; };
    window->show();
    window->findChild<TImageEx*>("btnMinimize")->Clicked(nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isMinimized());
    window->ShowMainWindow();
    EXPECT_FALSE(window->isMinimized());
}

TEST_F(MainWindowTest, ShowLogShowsTheLogWindow)
{
    window->ShowLog();
    EXPECT_TRUE(log->isVisible());
}

// "+" means the bars stay shown; releasing the mouse on the hovered corner label switches to
// auto-hide, shown by empty text, and the bars then hide when the mouse leaves.
TEST_F(MainWindowTest, CornerLabelHidesTheBarsUntilTheMouseIsOverIt)
{
    window->show();
    QLabel* corner = window->CornerLabel();
    const int fullWidth = window->Table()->width();
    EXPECT_EQ(corner->text(), "+");
    Enter(corner);
    EXPECT_EQ(corner->palette().color(QPalette::WindowText), QColor(0xff, 0x80, 0x00));
    SendMouse(corner, QEvent::MouseButtonRelease, corner->mapToGlobal(QPoint(2, 2)), Qt::NoButton);
    EXPECT_EQ(corner->text(), "");
    Leave(corner);
    EXPECT_TRUE(window->VerticalBar()->isHidden());
    EXPECT_TRUE(window->HorizontalBar()->isHidden());
    // Each hidden bar gives its 13 pixels back, so the table grows by 13; hovering the corner
    // again brings the bars back and moves the corner up by the same 13.
    EXPECT_EQ(window->Table()->width(), fullWidth + 13);
    const int hiddenY = corner->parentWidget()->y();
    Enter(corner);
    EXPECT_FALSE(window->VerticalBar()->isHidden());
    EXPECT_EQ(window->Table()->width(), fullWidth);
    EXPECT_EQ(corner->parentWidget()->y(), hiddenY - 13);
    SendMouse(corner, QEvent::MouseButtonRelease, corner->mapToGlobal(QPoint(2, 2)), Qt::NoButton);
    // A second release returns to "+", after which leaving no longer hides the bars.
    EXPECT_EQ(corner->text(), "+");
    Leave(corner);
    EXPECT_FALSE(window->VerticalBar()->isHidden());
}

TEST_F(MainWindowTest, ScrollBarsFollowAndDriveTheGrid)
{
    QStringList sources;
    // Sixty rows are enough to need scrolling; the wait lets the table's layout produce a scroll
    // range before the bar is used.
    for (int i = 1; i <= 60; ++i)
        sources << QString("task %1").arg(i);
    AddConvertTasks(sources);
    window->show();
    QScrollBar* rows = window->Table()->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows->maximum() > 0; }, 5000));
    SkinScrollBar* bar = window->VerticalBar();
    EXPECT_EQ(bar->ThumbOffset(), 0);

    // Clicking below the thumb scrolls one page.
    SendMouse(bar->AfterThumb(), QEvent::MouseButtonPress, bar->AfterThumb()->mapToGlobal(QPoint(2, 2)),
              Qt::LeftButton);
    SendMouse(bar->AfterThumb(), QEvent::MouseButtonRelease, bar->AfterThumb()->mapToGlobal(QPoint(2, 2)),
              Qt::NoButton);
    // One page click from the top moves the grid by exactly one pageStep, and the skinned thumb
    // follows.
    EXPECT_EQ(rows->value(), rows->pageStep());
    EXPECT_GT(bar->ThumbOffset(), 0);

    // Dragging the thumb to the bottom shows the last rows.
    QWidget* thumb = bar->Thumb();
    const QPoint start = thumb->mapToGlobal(QPoint(5, 5));
    SendMouse(thumb, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // A drag far past the end is clamped, so the grid ends at its maximum and the thumb sits at
    // track length minus thumb length.
    SendMouse(thumb, QEvent::MouseMove, start + QPoint(0, 1000), Qt::LeftButton);
    SendMouse(thumb, QEvent::MouseButtonRelease, start + QPoint(0, 1000), Qt::NoButton);
    EXPECT_EQ(rows->value(), rows->maximum());
    EXPECT_EQ(bar->ThumbOffset(), bar->TrackLength() - SkinScrollBar::kThumbLength);

    // The arrow scrolls one line back.
    SendMouse(bar->BackArrow(), QEvent::MouseButtonPress, bar->BackArrow()->mapToGlobal(QPoint(2, 2)),
              Qt::LeftButton);
    SendMouse(bar->BackArrow(), QEvent::MouseButtonRelease, bar->BackArrow()->mapToGlobal(QPoint(2, 2)),
              Qt::NoButton);
    // One arrow click moves the value back by a single step of 1.
    EXPECT_EQ(rows->value(), rows->maximum() - 1);
}

TEST_F(MainWindowTest, EveryToolHintFitsBeforeTheLinks)
{
    window->show();
    const QLabel* hint = window->HintLabel();
    for (const char* name : {"btnSearchVideo", "btnUpload", "btnDownload", "btnConvert", "btnYoutubeManager",
                             "btnCapture", "btnPlay", "btnDeleteDuplicates"}) {
        auto* button = window->findChild<TImageEx*>(name);
        ASSERT_NE(button, nullptr) << name;
        Enter(button);
        // Each hint must appear without an ellipsis (U+2026) and must fit within the label's
        // width.
        EXPECT_FALSE(hint->text().endsWith(QChar(0x2026))) << name << " hint cut: " << hint->text().toStdString();
        EXPECT_LE(hint->fontMetrics().horizontalAdvance(hint->text()), hint->width()) << name;
        Leave(button);
    }
    EXPECT_LT(hint->geometry().right(), 560); // the "Log" link's picture
}

TEST_F(MainWindowTest, AllSixColumnsShowAndStateTextsAreNotCut)
{
    window->show();
    QTableWidget* table = window->Table();
    const int visible = table->viewport()->width();
    // Each column's right edge must lie within the viewport, so all columns are visible without
    // horizontal scrolling.
    for (int c = 0; c < table->columnCount(); ++c)
        EXPECT_LE(table->horizontalHeader()->sectionViewportPosition(c) + table->columnWidth(c), visible)
            << "column " << c;
    const QFontMetrics metrics(table->font());
    for (const char* state : {"Download Failed", "Convert Failed", "Login Failed", "Upload Failed"})
        EXPECT_LE(metrics.horizontalAdvance(state) + 3, table->columnWidth(tcState)) << state;
}
