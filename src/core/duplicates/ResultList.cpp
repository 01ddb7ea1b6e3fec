/*
 * Turns the scan's groups into the flat rows of the duplicates list and applies the user's clicks
 * to them. Build sorts each group with the current sort, then adds a header row and one file row
 * per member for each group of two or more. ClickColumn changes the sort and rebuilds from the
 * same groups, so every column click clears the marks. The criterion kept by Build decides what a
 * row's Path and Name hold.
 */
#include "core/duplicates/ResultList.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {
// < 0, 0, > 0 as a compares to b under the key.
int CompareMembers(const TScanResult& a, const TScanResult& b, SortKey key)
{
    const auto order = [](const auto& x, const auto& y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (key) {
    case SortKey::Path: return QString::compare(a.Path.trimmed(), b.Path.trimmed(), Qt::CaseSensitive);
    case SortKey::Size: return order(a.Size, b.Size);
    case SortKey::Modified: return order(a.Modified, b.Modified);
    case SortKey::Created: return order(a.Created, b.Created);
    }
    return 0;
}

int FileRowCount(const std::vector<TSearchResult>& rows)
{
    return int(std::count_if(rows.begin(), rows.end(), [](const TSearchResult& r) { return r.Kind == rkFile; }));
}
} // namespace

QStringList ResultColumnCaptions()
{
    return {"Name and Path", "File Size", "Modified", "Created", "Group", "ResultFlag"};
}

void SortGroupMembers(TSearchStat& group, const ResultSort& sort)
{
    auto& items = group.Items;
    // Each outer pass leaves at position i the member that sorts first among those from i onward.
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i; j < items.size(); ++j) {
            const int order = CompareMembers(items[i], items[j], sort.Key);
            if (sort.Descending ? order < 0 : order > 0)
                std::swap(items[i], items[j]);
        }
}

QString RowFilePath(const TSearchResult& row, ScanCriterion criterion)
{
    if (criterion == ScanCriterion::SameByte)
        return row.Kind == rkGroupHeader ? row.Name : row.Path;
    return row.Kind == rkFile ? row.Path + row.Name : QString();
}

QString ResultSizeText(int64_t size)
{
    // The current rounding mode is used, which rounds half to even by default. Example: 1536 bytes
    // gives 1.5, shown as "2 KB"; 512 bytes gives 0.5, rounded to 0, so the text is "512 B".
    const auto kilobytes = int64_t(std::nearbyint(double(size) / 1024.0));
    return kilobytes > 0 ? QString::number(kilobytes) + " KB" : QString::number(size) + " B";
}

QString ResultTimeText(const QDateTime& time)
{
    if (!time.isValid())
        return {};
    const QLocale locale;
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove('t'); // the time zone, which the list does not show
    const QDateTime local = time.toLocalTime();
    return locale.toString(local.date(), QLocale::ShortFormat) + " "
        + locale.toString(local.time(), timeFormat.trimmed());
}

void DuplicateResultList::Build(std::vector<TSearchStat>& groups, ScanCriterion criterion)
{
    criterion_ = criterion;
    rows_.clear();
    int number = 0;
    for (TSearchStat& group : groups) {
        SortGroupMembers(group, sort_);
        // Sorting comes before the size check, so single-member groups are sorted too but get no
        // rows and no number.
        if (group.Count() < 2)
            continue;
        ++number;
        TSearchResult header;
        header.Kind = rkGroupHeader;
        header.Name = criterion == ScanCriterion::SameName ? group.Name : group.Path + group.Name;
        header.Count = group.Count();
        header.Group = number;
        rows_.push_back(header);
        for (const TScanResult& member : group.Items) {
            // Each file row starts as a copy of its header and keeps the header's Count and Group
            // number.
            TSearchResult row = header;
            row.Kind = rkFile;
            row.Name = group.Name;
            row.Size = member.Size;
            row.Modified = member.Modified;
            row.Created = member.Created;
            row.Path = criterion == ScanCriterion::SameName ? member.Path : member.FullPath();
            rows_.push_back(row);
        }
    }
}

void DuplicateResultList::ClickColumn(int column, std::vector<TSearchStat>& groups)
{
    // The direction is flipped first and reset when the key changes. Example: clicking "File Size"
    // while sorted by date gives ascending size, and a second click gives descending. "Group"
    // matches no case, so it only flips the direction.
    sort_.Descending = !sort_.Descending;
    SortKey key = sort_.Key;
    switch (column) {
    case rcNameAndPath: key = SortKey::Path; break;
    case rcFileSize: key = SortKey::Size; break;
    case rcModified: key = SortKey::Modified; break;
    case rcCreated: key = SortKey::Created; break;
    default: break;
    }
    if (key != sort_.Key) {
        sort_.Key = key;
        sort_.Descending = false;
    }
    Build(groups, criterion_);
}

void DuplicateResultList::ClickMark(int row)
{
    if (row < 0 || row >= int(rows_.size()))
        return;
    if (rows_[row].Kind == rkFile) {
        rows_[row].Selected = !rows_[row].Selected;
        return;
    }
    const bool mark = !rows_[row].Selected;
    rows_[row].Selected = mark;
    // Marking leaves the group's first file as it is; unmarking clears all.
    for (size_t i = size_t(row) + 1; i < rows_.size() && rows_[i].Kind == rkFile; ++i)
        if (!mark || i != size_t(row) + 1)
            rows_[i].Selected = mark;
}

void DuplicateResultList::SelectAllDuplicates(bool checked)
{
    bool firstOfGroup = false;
    for (TSearchResult& row : rows_) {
        // firstOfGroup is true only for the row right after a header, which is that group's first
        // file.
        row.Selected = checked && !(row.Kind == rkFile && firstOfGroup);
        firstOfGroup = row.Kind == rkGroupHeader;
    }
}

void DuplicateResultList::Reset()
{
    rows_.clear();
    sort_ = {};
}

QStringList DuplicateResultList::RowTexts(int index) const
{
    const TSearchResult& row = rows_.at(size_t(index));
    if (row.Kind == rkGroupHeader)
        return {row.Name, QString::asprintf("%d  files", row.Count), "", "", QString::number(row.Group), "0"};
    return {row.Path, ResultSizeText(row.Size), ResultTimeText(row.Modified), ResultTimeText(row.Created),
            QString::number(row.Group), "1"};
}

QString DuplicateResultList::FilePath(int index) const
{
    return RowFilePath(rows_.at(size_t(index)), criterion_);
}

QString DuplicateResultList::StatusText() const
{
    const int files = FileRowCount(rows_);
    // Every row that is not a file row is a header, so the rest of the rows count the groups.
    const int groups = int(rows_.size()) - files;
    return QString::asprintf("%d duplicate groups found where %d Files are contained within.", groups, files);
}
