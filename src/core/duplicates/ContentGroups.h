#pragma once
#include "core/duplicates/FileContent.h"
#include "core/duplicates/ScanRecords.h"

#include <functional>
#include <vector>

// A file that passed the filters of a scan by content.
struct FoundFile {
    QString Name;
    QString Folder; // ending in "/"
    int64_t Size = 0;
    QDateTime Modified;
    QDateTime Created;
};

// Called as each group of two or more members is complete, with its member
// count; on any of the grouping threads.
using GroupFormed = std::function<void(int members)>;

// The groups of a scan by content over `files` (in the order the walk found
// them), as the one-by-one rule forms them: each file joins the first group
// whose founder has its size and bytes; a file that joins none founds a group
// if its name has a dot; with sameDate a file of the same bytes but another
// modification time than the founder is left out. Groups come in founding
// order, members in the order found, single-member groups included.
//
// Files of one size are compared side by side (SplitByContent); the sizes are
// shared out among a few threads, which are joined before it returns. A stop
// ends the work at the next block; the groups of the sizes finished by then
// are returned.
std::vector<TSearchStat> GroupByContent(const std::vector<FoundFile>& files, bool sameDate,
                                        const StopRequested& stop, const GroupFormed& formed);
