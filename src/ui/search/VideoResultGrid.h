#pragma once
#include "ui/search/VideoResultModel.h"

#include <QTableView>

#include <utility>
#include <vector>

// A result grid: no header, no grid lines, 90-pixel rows, no editing; the
// picture column shows the thumbnail and text cells show web text as plain
// text, word-wrapped and elided. A selected cell has a grey background.
class VideoResultGrid : public QTableView {
    Q_OBJECT
public:
    // Visible columns with their widths; the others are hidden.
    VideoResultGrid(const std::vector<std::pair<int, int>>& visibleColumns, QWidget* parent = nullptr);

    VideoResultModel& Rows() const { return *model_; }
    // The focused row, or -1.
    int FocusedRow() const;

private:
    VideoResultModel* model_;
};
