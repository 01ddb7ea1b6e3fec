#pragma once
#include "core/upload/AccountPages.h"

#include <QAbstractTableModel>
#include <QImage>
#include <QTableView>

// "Your Video List on YouTube": one row per listed video, with its thumbnail
// in the first column. Texts from the site are shown as plain text. UI
// thread only.
class VideoListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Snapshot, Title, Description, AddedDate, Duration, Views, Rating, Comments, Responses, Privacy, RawFile,
        Messages, Vid, ImgUrl, SessionToken, ColumnCount
    };
    static constexpr int kPictureWidth = 120;
    static constexpr int kPictureHeight = 86;

    using QAbstractTableModel::QAbstractTableModel;

    // Replaces every row at once, each showing the placeholder picture.
    void SetEntries(MyVideoEntries entries, const QImage& placeholder);
    void Clear() { SetEntries({}, {}); }
    // A fetched thumbnail for the row; ignored for a row that is not there.
    void SetPicture(int row, const QImage& picture);
    const MyVideoEntry& Entry(int row) const { return entries_.at(row); }
    const QImage& Picture(int row) const { return pictures_.at(row); }
    QString Text(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    MyVideoEntries entries_;
    QList<QImage> pictures_; // scaled to fit the picture cell
};

// The grid: rows 90 pixels high, several rows selectable, no editing or
// sorting, the three id columns hidden, selected cells black on grey.
class VideoListGrid : public QTableView {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 90;

    explicit VideoListGrid(QWidget* parent = nullptr);
    VideoListModel* Model() const { return model_; }
    // The focused row, or -1.
    int FocusedRow() const;
    // The selected rows in grid order.
    QList<int> SelectedRows() const;

private:
    VideoListModel* model_;
};
