#pragma once
#include "core/duplicates/ScanRecords.h"

#include <QList>

// What the duplicates window's folder tree offers.

// The "drives": mounted real file systems that hold data (memory-backed and
// image file systems left out, and a drive without a medium reports no
// size), in mount order.
QList<TDirectoryInfo> MountedDrives();

// The subfolders of a drive or folder, in listing order: every folder,
// hidden ones included; symbolic links to folders are not offered.
QList<TDirectoryInfo> Subfolders(const TDirectoryInfo& parent);
