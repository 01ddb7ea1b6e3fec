#pragma once
#include "core/search/VideoSearchResult.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QPixmap>

#include <vector>

// One grid row: the result, the bytes of its picture cell and the picture
// made of them, and its thumbnail tries (start-up panel).
struct VideoResultRow {
    TVideoSearchResult Result;
    QByteArray ImageBytes;
    QPixmap Picture;
    int ImageTries = 0;
};

// The rows of a result grid, in the columns of the result record. Web text
// is shown as plain text. UI thread only.
class VideoResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { IMG, Title, Description, Duration, VID, imgurl, fileurl, sitetype, ImageTries, ColumnCount };
    // The picture a cell shows fits this box.
    static constexpr QSize kPictureBox{120, 90};

    using QAbstractTableModel::QAbstractTableModel;

    // Appends a row per record in one step, each with the placeholder's
    // bytes and picture (when there is one) and no tries.
    void AppendRows(const TVideoSearchResults& records, const QByteArray& placeholderBytes,
                    const QPixmap& placeholder);
    void Clear();
    // Makes the bytes the row's picture when they are a picture of sensible
    // size; otherwise the cell keeps what it had. True when taken.
    bool SetPicture(int row, const QByteArray& bytes);
    void SetImageTries(int row, int tries);

    const VideoResultRow& Row(int row) const { return rows_[size_t(row)]; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<VideoResultRow> rows_;
};

// The picture in the bytes, scaled to fit VideoResultModel::kPictureBox;
// null when they are not a picture, are too large or decode to something
// huge.
QPixmap ThumbnailPicture(const QByteArray& bytes);
