/*
 * Supplies the video list: a table model holding the listed entries with one fitted picture per
 * row, and a table view set up to show it. SetEntries resets the whole model with every row
 * showing the placeholder; SetPicture later swaps one row's picture and reports only that snapshot
 * cell as changed. Text columns are read through a table of member pointers indexed by column,
 * while the snapshot column has no text and is painted by a delegate that centres the row's
 * picture. The view fixes row heights, hides the id columns and keeps a grey selection whether
 * focused or not.
 */
#include "ui/upload/VideoListGrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {
// One title per Column value, in the same order; headerData indexes it directly by section, so
// this list and the member table below must stay in step with the enum.
const QStringList kColumnTitles = {"Video Snapshot", "Title", "Description", "Added Date", "Duration", "Views",
                                   "Rating", "Comments", "Responses", "Privacy", "Raw File", "Messages", "vid",
                                   "imgurl", "session_token"};
const QColor kSelectedBack(0x99, 0x99, 0x99); // colour value 10066329

// The member shown in each column by index; the snapshot slot is nullptr, and Text never reaches
// it because it rejects any column up to Snapshot.
QString MyVideoEntry::*const kColumnMembers[] = {
    nullptr, &MyVideoEntry::Title, &MyVideoEntry::Description, &MyVideoEntry::DateAdded, &MyVideoEntry::Duration,
    &MyVideoEntry::Views, &MyVideoEntry::Rating, &MyVideoEntry::Comments, &MyVideoEntry::Responses,
    &MyVideoEntry::Privacy, &MyVideoEntry::RawFile, &MyVideoEntry::Messages, &MyVideoEntry::VideoId,
    &MyVideoEntry::ThumbnailAddress, &MyVideoEntry::DeleteToken,
};

// Only shrinks: a null picture or one already within 120 by 86 is returned unchanged, while a
// larger one is scaled down keeping its aspect ratio, e.g. 480 by 172 becomes 120 by 43.
QImage FitCell(const QImage& picture)
{
    const QSize cell(VideoListModel::kPictureWidth, VideoListModel::kPictureHeight);
    if (picture.isNull() || picture.size().boundedTo(cell) == picture.size())
        return picture;
    return picture.scaled(VideoListModel::kPictureWidth, VideoListModel::kPictureHeight, Qt::KeepAspectRatio,
                          Qt::SmoothTransformation);
}

// Paints the row's picture in the snapshot column.
class SnapshotDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base delegate paints background and selection first, then the picture is drawn at its
    // own size, centred in the cell. The static_cast holds because this delegate is only installed
    // by the grid on its own VideoListModel.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const auto* model = static_cast<const VideoListModel*>(index.model());
        const QImage& picture = model->Picture(index.row());
        if (picture.isNull())
            return;
        QRect target(QPoint(), picture.size());
        target.moveCenter(option.rect.center());
        painter->drawImage(target, picture);
    }
};
} // namespace

void VideoListModel::SetEntries(MyVideoEntries entries, const QImage& placeholder)
{
    // The reset brackets the swap so views drop every old row. pictures_ gets one fitted copy of
    // the placeholder per entry, keeping it the same length as entries_, which SetPicture and
    // Picture rely on when indexing by row.
    beginResetModel();
    entries_ = std::move(entries);
    pictures_ = QList<QImage>(entries_.size(), FitCell(placeholder));
    endResetModel();
}

void VideoListModel::SetPicture(int row, const QImage& picture)
{
    // A row outside the list is ignored, so a picture for a row that is no longer there does
    // nothing.
    if (row < 0 || row >= pictures_.size())
        return;
    pictures_[row] = FitCell(picture);
    emit dataChanged(index(row, Snapshot), index(row, Snapshot));
}

QString VideoListModel::Text(int row, int column) const
{
    // Empty for a row outside the list, the snapshot column and any column past the last;
    // otherwise the member named by kColumnMembers for that column.
    if (row < 0 || row >= entries_.size() || column <= Snapshot || column >= ColumnCount)
        return {};
    return entries_[row].*kColumnMembers[column];
}

int VideoListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(entries_.size());
}

int VideoListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant VideoListModel::data(const QModelIndex& index, int role) const
{
    // Display and tooltip give the same text, so a cell cut short by eliding can be read in full
    // by hovering; the snapshot column gives an empty text and is left to the delegate.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return Text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

QVariant VideoListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return kColumnTitles[section];
    return {};
}

// The model is created with the view as its parent, which owns it.
VideoListGrid::VideoListGrid(QWidget* parent) : QTableView(parent), model_(new VideoListModel(this))
{
    setObjectName("tvSearchVideoList");
    setModel(model_);
    setItemDelegateForColumn(VideoListModel::Snapshot, new SnapshotDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false); // rows are chosen with the arrows; Tab leaves
    setSortingEnabled(false);
    setWordWrap(true);
    setTextElideMode(Qt::ElideRight);
    verticalHeader()->hide();
    // Fixed heights: filling a long list measures no row.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultSectionSize(80);
    // Eight pixels wider than the picture cell, leaving four on each side of a full-width picture.
    horizontalHeader()->resizeSection(VideoListModel::Snapshot, VideoListModel::kPictureWidth + 8);
    horizontalHeader()->resizeSection(VideoListModel::Title, 150);
    horizontalHeader()->resizeSection(VideoListModel::Description, 200);
    // These three columns keep their text in the model but are not shown.
    for (int hidden : {VideoListModel::Vid, VideoListModel::ImgUrl, VideoListModel::SessionToken})
        setColumnHidden(hidden, true);
    // The same grey and black are set for the inactive group too, so the selection looks the same
    // after the grid loses focus.
    QPalette colours = palette();
    colours.setColor(QPalette::Highlight, kSelectedBack);
    colours.setColor(QPalette::HighlightedText, Qt::black);
    colours.setColor(QPalette::Inactive, QPalette::Highlight, kSelectedBack);
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    setPalette(colours);
}

int VideoListGrid::FocusedRow() const
{
    const QModelIndex current = currentIndex();
    // -1 when there is no current index, for example in an empty list.
    return current.isValid() ? current.row() : -1;
}

QList<int> VideoListGrid::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(index.row());
    // Sorted ascending, so selecting row 5 and then row 2 gives [2, 5].
    std::sort(rows.begin(), rows.end());
    return rows;
}
