/*
 * Presents search results as a read-only table. VideoResultGrid owns a VideoResultModel, hides
 * every column except the listed ones, and paints every cell through ResultDelegate. The delegate
 * draws the IMG column's decoration picture centred in its cell. Every other column gets its
 * display text through DrawElidedText, which wraps it to the cell width and elides the last line
 * that fits. Callers fill the grid through Rows() and read the current row through FocusedRow().
 */
#include "ui/search/VideoResultGrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>

namespace {
constexpr int kRowHeight = 90;
const QColor kSelectedCell(153, 153, 153);

// Lays the text out in lines of the box's width; the last line that fits
// ends in "…" when text is left over.
void DrawElidedText(QPainter& painter, const QRect& box, const QString& text)
{
    const QFontMetrics metrics(painter.font());
    // At least one line even when the box is shorter than a line; e.g. the 82-pixel text box of a
    // 90-pixel row with a 16-pixel line spacing gives 82 / 16 = 5 lines.
    const int lines = std::max(1, box.height() / metrics.lineSpacing());
    QTextLayout layout(text, painter.font());
    layout.beginLayout();
    int y = box.top();
    for (int n = 0; n < lines; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(box.width());
        const QString piece = text.mid(line.textStart(), line.textLength());
        // Only the final allowed line is elided, and only when the layout has not reached the end
        // of the text; it elides everything from its own start onward, not just its own piece.
        const bool last = n == lines - 1 && line.textStart() + line.textLength() < text.size();
        const QString shown = last ? metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, box.width())
                                   : piece.trimmed();
        painter.drawText(QRect(box.left(), y, box.width(), metrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter,
                         shown);
        y += metrics.lineSpacing();
    }
    layout.endLayout();
}

class ResultDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Saved and restored so the selection fill and the text pen do not carry over into the
        // next cell's painting.
        painter->save();
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, kSelectedCell);
        if (index.column() == VideoResultModel::IMG) {
            const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
            if (!picture.isNull()) {
                QRect box(QPoint(), picture.size());
                // The picture keeps its own size, centred on the cell; it is not scaled to the
                // cell.
                box.moveCenter(option.rect.center());
                painter->drawPixmap(box, picture);
            }
        } else {
            // Text in the window's font colour (black as designed).
            painter->setPen(option.palette.color(QPalette::Text));
            DrawElidedText(*painter, option.rect.adjusted(4, 4, -4, -4), index.data().toString());
        }
        painter->restore();
    }
};
} // namespace

VideoResultGrid::VideoResultGrid(const std::vector<std::pair<int, int>>& visibleColumns, QWidget* parent)
    : QTableView(parent), model_(new VideoResultModel(this))
{
    setModel(model_);
    setItemDelegate(new ResultDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    setShowGrid(false);
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setTabKeyNavigation(false); // rows are chosen with the arrows; Tab leaves
    setSortingEnabled(false);
    setWordWrap(true);
    setVerticalScrollMode(ScrollPerPixel);
    setFocusPolicy(Qt::StrongFocus);
    // Hiding all columns first means any column not in visibleColumns stays hidden; a column
    // listed twice keeps the last width given.
    for (int column = 0; column < VideoResultModel::ColumnCount; ++column)
        setColumnHidden(column, true);
    for (const auto& [column, width] : visibleColumns) {
        setColumnHidden(column, false);
        setColumnWidth(column, width);
    }
}

int VideoResultGrid::FocusedRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}
