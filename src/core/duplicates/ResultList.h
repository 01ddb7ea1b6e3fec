#pragma once
#include "core/duplicates/ScanRecords.h"
#include "core/duplicates/ScanOptions.h"

#include <QStringList>

#include <vector>

enum ResultRowKind : int { rkGroupHeader = 0, rkFile = 1 };

// One row of the duplicates result list: a group header followed by one row
// per member.
struct TSearchResult {
    bool Selected = false; // marked for deletion
    int Kind = rkGroupHeader;
    // Header by name: the name; header by content: the founder's full path;
    // file row: the group's name.
    QString Name;
    int Count = 0;         // the group's member count
    int Group = 0;         // the group number, from 1
    int64_t Size = 0;      // bytes (file rows)
    QDateTime Modified;    // file rows
    QDateTime Created;     // file rows
    // File row by name: the member's folder; by content: its full path.
    QString Path;
};

// Columns of the result list.
enum ResultColumn : int { rcNameAndPath, rcFileSize, rcModified, rcCreated, rcGroup, rcResultFlag };
QStringList ResultColumnCaptions();

enum class SortKey { Path, Size, Modified, Created };
struct ResultSort {
    SortKey Key = SortKey::Modified;
    bool Descending = true;
};

// The members of a group sorted in place by the exchange sort the list has
// always used (equal members are never exchanged).
void SortGroupMembers(TSearchStat& group, const ResultSort& sort);

// The file a row stands for: by name the member's folder and the group's
// name (nothing for a header row), by content the path shown.
QString RowFilePath(const TSearchResult& row, ScanCriterion criterion);

// The size text of a file row: bytes / 1024 rounded half to even, shown
// as "%d KB" when above 0, else the bytes as "%d B".
QString ResultSizeText(int64_t size);
// The user's short date and long time (without time zone); empty when unknown.
QString ResultTimeText(const QDateTime& time);

// The rows of the result list and what the user does to them. Lives on the
// window's thread; holds no reference to the groups between calls.
class DuplicateResultList {
public:
    // Sorts the members of every group (in place) and rebuilds the rows from
    // the groups of two or more members, numbered from 1, all unmarked.
    void Build(std::vector<TSearchStat>& groups, ScanCriterion criterion);
    // A column header click: flips the direction, chooses the column's key
    // (ascending when the key changes; "Group" keeps it) and rebuilds.
    void ClickColumn(int column, std::vector<TSearchStat>& groups);
    // A click on a row's mark: toggles a file row; on a header row marks its
    // group's copies (all members but the first) or unmarks the whole group.
    void ClickMark(int row);
    // "Select All Duplicates": headers and all members but the first of each
    // group take `checked`; the first member stays unmarked.
    void SelectAllDuplicates(bool checked);
    // Back, Finish: no rows, default sort.
    void Reset();

    const std::vector<TSearchResult>& Rows() const { return rows_; }
    ScanCriterion Criterion() const { return criterion_; }
    const ResultSort& Sort() const { return sort_; }

    // The texts of the six columns of a row.
    QStringList RowTexts(int row) const;
    // The file a row stands for (empty for a header row by name).
    QString FilePath(int row) const;
    // "%d duplicate groups found where %d Files are contained within."
    QString StatusText() const;

private:
    std::vector<TSearchResult> rows_;
    ScanCriterion criterion_ = ScanCriterion::SameName;
    ResultSort sort_;
};
