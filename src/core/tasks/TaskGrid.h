#pragma once
#include <QString>
#include <QStringList>
#include <QList>

// The columns of the task grid, left to right.
enum TaskColumn : int { tcKind, tcSource, tcFileSize, tcDestination, tcState, tcProgress };

// The task grid as the list operations see it: row 0 is the header, tasks
// take rows 1..n, one column per TaskColumn. The main window's table and the
// in-memory grid of tests and the command line both implement it.
class TaskGrid {
public:
    static constexpr int kColumns = tcProgress + 1;
    virtual ~TaskGrid() = default;
    virtual int RowCount() const = 0;          // header included
    virtual void SetRowCount(int rows) = 0;    // grows with empty rows
    virtual QString Cell(int row, TaskColumn column) const = 0;
    virtual void SetCell(int row, TaskColumn column, const QString& text) = 0;
};

class MemoryTaskGrid final : public TaskGrid {
public:
    int RowCount() const override { return int(rows_.size()); }
    void SetRowCount(int rows) override
    {
        rows_.resize(rows);
        for (auto& row : rows_)
            if (row.size() != kColumns)
                row.resize(kColumns);
    }
    QString Cell(int row, TaskColumn column) const override { return rows_.value(row).value(column); }
    void SetCell(int row, TaskColumn column, const QString& text) override
    {
        if (row >= 0 && row < rows_.size() && column >= 0 && column < kColumns)
            rows_[row][column] = text;
    }

private:
    QList<QStringList> rows_;
};
