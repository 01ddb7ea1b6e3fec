/*
 * Presents a DuplicateResultList, held by reference, as a flat table for the results view.
 * Group-header rows are drawn bold and blue on grey, and file rows plain. Each row's name cell
 * carries a check-mark picture: an empty box or a crossed box, indented on file rows. The owner
 * must call Rebuilt after the list's rows change and MarksChanged after only selection marks
 * change, because the model keeps no copy to compare against. OnMark lets the view's owner tell
 * whether a click's x position falls on that mark.
 */
#include "ui/duplicates/DuplicatesListModel.h"

#include <QColor>
#include <QFont>
#include <QPainter>

namespace {
constexpr int kMarkSize = 12;

// Image 0 (an empty box) or image 1 (a box with a cross), after `indent` blank pixels.
QPixmap MarkPicture(bool selected, int indent)
{
    // The picture is indent + 14 pixels wide and 14 tall, so the name text starts after both the
    // indent and the box.
    QPixmap picture(indent + kMarkSize + 2, kMarkSize + 2);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel offset centres the 1-pixel pen on whole pixels, so the antialiased border
    // stays sharp.
    const QRectF box(indent + 1.5, 1.5, kMarkSize - 1, kMarkSize - 1);
    painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(box);
    if (selected) {
        painter.setPen(QPen(QColor(0xd0, 0x20, 0x20), 2));
        painter.drawLine(box.topLeft() + QPointF(2.5, 2.5), box.bottomRight() - QPointF(2.5, 2.5));
        painter.drawLine(box.topRight() + QPointF(-2.5, 2.5), box.bottomLeft() + QPointF(2.5, -2.5));
    }
    return picture;
}
} // namespace

DuplicatesListModel::DuplicatesListModel(const DuplicateResultList& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list)
{
    // The four pictures are drawn once and indexed [is file row][is selected]; file rows get the
    // kIndent offset.
    for (int file = 0; file < 2; ++file)
        for (int selected = 0; selected < 2; ++selected)
            marks_[file][selected] = MarkPicture(selected, file ? kIndent : 0);
}

int DuplicatesListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(list_.Rows().size());
}

int DuplicatesListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(ResultColumnCaptions().size());
}

QVariant DuplicatesListModel::data(const QModelIndex& index, int role) const
{
    // Rows are checked against the current list, so a view still holding an index from before a
    // shrink gets an empty value rather than an out-of-range read.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TSearchResult& row = list_.Rows()[size_t(index.row())];
    const bool header = row.Kind == rkGroupHeader;
    switch (role) {
    case Qt::DisplayRole:
        return list_.RowTexts(index.row()).value(index.column());
    case Qt::DecorationRole:
        // !header picks the indented file picture for file rows and the unindented one for group
        // headers.
        return index.column() == rcNameAndPath ? QVariant(marks_[!header][row.Selected]) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == rcNameAndPath ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    case Qt::FontRole: {
        if (!header)
            return {};
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    case Qt::ForegroundRole:
        return header ? QColor(Qt::blue) : QColor(Qt::black);
    case Qt::BackgroundRole:
        return header ? QVariant(QColor(0xf5, 0xf5, 0xf5)) : QVariant();
    default:
        return {};
    }
}

QVariant DuplicatesListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return ResultColumnCaptions().value(section);
    if (role == Qt::TextAlignmentRole)
        return section == rcNameAndPath ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    return {};
}

void DuplicatesListModel::Rebuilt()
{
    // The model holds no rows of its own, so a reset with nothing in between is enough to make the
    // views re-read everything from list_.
    beginResetModel();
    endResetModel();
}

void DuplicatesListModel::MarksChanged()
{
    // On an empty list nothing is emitted, since index(-1, …) would be invalid.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

bool DuplicatesListModel::OnMark(int row, int x) const
{
    if (row < 0 || row >= rowCount())
        return false;
    // The hit zone runs from the mark's left edge to 20 pixels past it (12 for the box plus 8 for
    // the view's inset). On a header row, x from 0 to 20 counts as a hit; on a file row the zone
    // starts at kIndent.
    const int left = list_.Rows()[size_t(row)].Kind == rkFile ? kIndent : 0;
    // The item view puts the decoration a few pixels in from the cell's edge.
    return x >= left && x <= left + kMarkSize + 8;
}
