/*
 * Holds the rows of video search results for a grid and turns downloaded thumbnail bytes into
 * pictures. AppendRows adds records carrying a placeholder, and SetPicture later swaps in a
 * decoded thumbnail for one row, signalling just that picture cell. data serves the picture only
 * as the IMG column's decoration, the try count as ImageTries display text, and record fields as
 * display text for the other columns.
 */
#include "ui/search/VideoResultModel.h"

#include "core/search/ThumbnailFetches.h"

#include <QBuffer>
#include <QImageReader>

namespace {
// Larger pictures would take long to decode on the UI thread.
constexpr int kMaxPictureSide = 2048;

// Maps a column to the record's field; IMG, ImageTries and any unknown column give an empty
// string.
QString CellText(const TVideoSearchResult& result, int column)
{
    switch (column) {
    case VideoResultModel::Title: return result.Title;
    case VideoResultModel::Description: return result.Description;
    case VideoResultModel::Duration: return result.Duration;
    case VideoResultModel::VID: return result.vid;
    case VideoResultModel::imgurl: return result.imgurl;
    case VideoResultModel::fileurl: return result.fileurl;
    case VideoResultModel::sitetype: return result.sitetype;
    default: return {};
    }
}
} // namespace

QPixmap ThumbnailPicture(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > kMaxThumbnailBytes)
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size comes from the image header before decoding, so a picture declaring a side over
    // kMaxPictureSide is refused without being decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        return {};
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    // Scaled down or up to fit 120×90 keeping the aspect ratio: a 640×480 picture becomes 120×90,
    // a 400×100 one 120×30.
    return QPixmap::fromImage(
        image.scaled(VideoResultModel::kPictureBox, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void VideoResultModel::AppendRows(const TVideoSearchResults& records, const QByteArray& placeholderBytes,
                                  const QPixmap& placeholder)
{
    // Returns early because an empty insert would give beginInsertRows a last row before its
    // first.
    if (records.isEmpty())
        return;
    const int first = rowCount();
    // New rows go after the existing ones: appending 3 records to 5 rows announces rows 5 to 7.
    beginInsertRows({}, first, first + int(records.size()) - 1);
    for (const TVideoSearchResult& record : records)
        rows_.push_back({record, placeholderBytes, placeholder, 0});
    endInsertRows();
}

void VideoResultModel::Clear()
{
    beginResetModel();
    rows_.clear();
    endResetModel();
}

bool VideoResultModel::SetPicture(int row, const QByteArray& bytes)
{
    if (row < 0 || row >= rowCount())
        return false;
    QPixmap picture = ThumbnailPicture(bytes);
    if (picture.isNull())
        return false;
    // Bytes and picture change only together and only after decoding succeeded, so a failed decode
    // leaves both as they were.
    rows_[size_t(row)].ImageBytes = bytes;
    rows_[size_t(row)].Picture = std::move(picture);
    const QModelIndex cell = index(row, IMG);
    emit dataChanged(cell, cell, {Qt::DecorationRole});
    return true;
}

void VideoResultModel::SetImageTries(int row, int tries)
{
    if (row >= 0 && row < rowCount())
        rows_[size_t(row)].ImageTries = tries;
}

int VideoResultModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children: any valid parent yields zero, keeping the model a flat table.
    return parent.isValid() ? 0 : int(rows_.size());
}

int VideoResultModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant VideoResultModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const VideoResultRow& row = rows_[size_t(index.row())];
    if (index.column() == IMG)
        return role == Qt::DecorationRole && !row.Picture.isNull() ? QVariant(row.Picture) : QVariant();
    if (index.column() == ImageTries)
        return role == Qt::DisplayRole ? QVariant(row.ImageTries) : QVariant();
    if (role == Qt::DisplayRole)
        return CellText(row.Result, index.column());
    return {};
}

QVariant VideoResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const kCaptions[] = {"Video Image", "Title", "Description", "Duration", "vid",
                                            "imgurl",      "fileurl", "sitetype",  ""};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return QString::fromLatin1(kCaptions[section]);
    return {};
}
