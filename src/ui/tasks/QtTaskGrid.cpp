#include "ui/tasks/QtTaskGrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {
// Together they fit the grid's visible width at the window's fixed size,
// with the state column wide enough for "Download Failed".
constexpr int kColumnWidths[TaskGrid::kColumns] = {21, 200, 66, 290, 96, 80};
constexpr int kRowHeight = 16;

// Long paths and addresses lose their middle, where they differ least.
bool ShowsPath(int column)
{
    return column == tcSource || column == tcDestination;
}
const QColor kSelection(0xc5, 0xdc, 0xf5);

// Each cell: its background (white, or the selection colour) and its text in
// black, 2 pixels in from the top left corner.
class TaskCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, selected ? kSelection : QColor(Qt::white));
        painter->setPen(Qt::black);
        painter->setFont(option.font);
        const QRect text = option.rect.adjusted(2, 2, -1, 0);
        const bool path = ShowsPath(index.column());
        const QString shown = painter->fontMetrics().elidedText(
            index.data().toString(), path ? Qt::ElideMiddle : Qt::ElideRight, text.width());
        painter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
    }
};
} // namespace

int QtTaskGrid::RowCount() const
{
    return table_->rowCount() + 1;
}

void QtTaskGrid::SetRowCount(int rows)
{
    table_->setRowCount(std::max(0, rows - 1));
}

QString QtTaskGrid::Cell(int row, TaskColumn column) const
{
    if (column < 0 || column >= kColumns)
        return {};
    if (row == 0) {
        const QTableWidgetItem* header = table_->horizontalHeaderItem(column);
        return header ? header->text() : QString();
    }
    const QTableWidgetItem* item = table_->item(TableRow(row), column);
    return item ? item->text() : QString();
}

void QtTaskGrid::SetCell(int row, TaskColumn column, const QString& text)
{
    if (column < 0 || column >= kColumns || row < 0 || row >= RowCount())
        return;
    if (row == 0) {
        table_->setHorizontalHeaderItem(column, new QTableWidgetItem(text));
        return;
    }
    QTableWidgetItem* item = table_->item(TableRow(row), column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        table_->setItem(TableRow(row), column, item);
    }
    if (item->text() != text) {
        item->setText(text);
        // The whole text where the cell may show only part of it.
        if (ShowsPath(column))
            item->setToolTip(text);
    }
}

void SetUpTaskTable(QTableWidget* table)
{
    table->setColumnCount(TaskGrid::kColumns);
    for (int c = 0; c < TaskGrid::kColumns; ++c)
        table->setColumnWidth(c, kColumnWidths[c]);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setMinimumSectionSize(kRowHeight);
    table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    table->horizontalHeader()->setFixedHeight(kRowHeight + 2);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->horizontalHeader()->setHighlightSections(false);
    table->horizontalHeader()->setSectionsClickable(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ContiguousSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole rows are selected, so Tab leaves the grid and the arrows move
    // between rows; walking cells with Tab would keep the keyboard inside.
    table->setTabKeyNavigation(false);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    table->setWordWrap(false);
    table->setItemDelegate(new TaskCellDelegate(table));
    QFont font = table->font();
    font.setPixelSize(11);
    table->setFont(font);
}
