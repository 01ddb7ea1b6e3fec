#pragma once
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <vector>

// A drive or folder of the duplicates window's tree.
struct TDirectoryInfo {
    QString DisplayName; // what the tree shows
    QString Path;        // full path ending in "/"
};

// One node of the folder tree as the scan sees it, handed over in tree order
// (every parent before its children). Level 0 is the root, 1 a drive (a
// mounted file system), 2 and more a folder.
struct FolderTreeNode {
    int Level = 0;
    bool Ticked = false;
    bool HasLoadedChildren = false; // its subfolders are nodes of their own
    TDirectoryInfo Info;
};

// One member of a duplicate group.
struct TScanResult {
    QString Name;      // file name
    QString Path;      // folder, ending in "/"
    int64_t Size = 0;  // bytes
    QDateTime Modified;
    QDateTime Created;

    QString FullPath() const { return Path + Name; }
};

// A group of files with the same name, or with the same size and content.
// Name, Path, Size and Modified are those of the member that founded it (the
// reference the others were measured against); Items keep the members in the
// order found until the result list sorts them. One record serves both
// criteria: by name every member bears the group's Name.
struct TSearchStat {
    QString Name;
    QString Path;
    int64_t Size = 0;
    QDateTime Modified;
    std::vector<TScanResult> Items;

    int Count() const { return int(Items.size()); }
};

// The scan state, owned by the window's scan; the engine's loops end as soon
// as it is StopRequested.
enum class ScanState { Idle, Scanning, StopRequested, Finished };
