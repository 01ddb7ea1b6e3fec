#pragma once
#include "core/tasks/TaskGrid.h"

class QTableWidget;

// The task grid interface over the main window's table. Grid row 0 is the
// table's header; grid row r (r >= 1) is table row r - 1. UI thread only.
class QtTaskGrid final : public TaskGrid {
public:
    explicit QtTaskGrid(QTableWidget* table) : table_(table) {}

    int RowCount() const override;
    void SetRowCount(int rows) override;
    QString Cell(int row, TaskColumn column) const override;
    void SetCell(int row, TaskColumn column, const QString& text) override;

    static int TableRow(int gridRow) { return gridRow - 1; }
    static int GridRow(int tableRow) { return tableRow + 1; }

private:
    QTableWidget* table_;
};

// Column widths, row height, selection and painting of the task table.
void SetUpTaskTable(QTableWidget* table);
