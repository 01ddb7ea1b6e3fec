// The main window from the keyboard: shortcuts, the grid menu on the Menu
// key and the tab order through the skinned controls.
#include "ui/tasks/MainWindow.h"

#include "ui/app/AppCommands.h"
#include "ui/app/ImageEx.h"
#include "ui/app/TextLink.h"

#include <QCheckBox>
#include <QMenu>
#include <QShortcut>
#include <QTableWidget>

namespace {
QAction* MenuAction(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}
} // namespace

void TForm_BAT::BuildKeys()
{
    // Grid menu commands keep their shortcut on the window and show it in the menu.
    const std::pair<const char*, QKeySequence> menuKeys[] = {
        {"Add Download Task", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"Delete Task", QKeySequence(QKeySequence::Delete)},
        {"Show Log", QKeySequence(Qt::CTRL | Qt::Key_L)},
    };
    for (const auto& [text, key] : menuKeys) {
        QAction* action = MenuAction(gridMenu_, text);
        action->setShortcut(key);
        addAction(action);
    }
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, [] { ShowHelp(); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this), &QShortcut::activated, this, &QWidget::close);
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        connect(new QShortcut(key, table_, nullptr, nullptr, Qt::WidgetShortcut), &QShortcut::activated, this,
                &TForm_BAT::EditTask);
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)})
        connect(new QShortcut(key, table_, nullptr, nullptr, Qt::WidgetShortcut), &QShortcut::activated, this,
                &TForm_BAT::PopUpGridMenuAtRow);

    table_->setAccessibleName("My task list");
    QList<QWidget*> order;
    for (const char* name : {"btnSearchVideo", "btnUpload", "btnDownload", "btnConvert", "btnYoutubeManager",
                             "btnCapture", "btnPlay", "btnDeleteDuplicates", "btnFilePulverizer"})
        order << findChild<TImageEx*>(name);
    for (TextLink* link : findChildren<TextLink*>(Qt::FindDirectChildrenOnly))
        order << link;
    order << table_ << findChild<TImageEx*>("btnSetUp") << findChild<TImageEx*>("btnSetDown") << shutDown_
          << popBox_ << skip_ << start_ << stop_ << findChild<TImageEx*>("btnMinimize")
          << findChild<TImageEx*>("btnExit");
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Under the current row's first cell, or at the grid's corner with no row.
void TForm_BAT::PopUpGridMenuAtRow()
{
    QRect cell = table_->visualRect(table_->currentIndex());
    if (!cell.isValid())
        cell = QRect(0, 0, 1, 1);
    gridMenu_->popup(table_->viewport()->mapToGlobal(cell.bottomLeft()));
}
