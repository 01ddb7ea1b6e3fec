#pragma once
#include "core/duplicates/ResultList.h"

#include <QAbstractTableModel>
#include <QPixmap>

// The result list's rows supplied on demand from a DuplicateResultList (the
// list keeps no item store of its own): the six column texts, the selection
// mark before each caption (file rows indented by one level), header rows in
// bold blue on F5F5F5.
class DuplicatesListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kIndent = 16; // file rows' mark, from the cell's left

    explicit DuplicatesListModel(const DuplicateResultList& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The rows were rebuilt (a scan, a column click, a reset).
    void Rebuilt();
    // Marks changed.
    void MarksChanged();
    // True when x (relative to the first cell's left edge) falls on the mark of `row`.
    bool OnMark(int row, int x) const;

private:
    const DuplicateResultList& list_;
    QPixmap marks_[2][2]; // [file row][selected]
};
