#pragma once
#include <QStringList>

// The operating system's trees that "Protect system folders" keeps out of a
// scan (without trailing "/"): neither a ticked folder in them nor a folder
// reached while descending is scanned.
QStringList SystemFolders();

// True when folder (with or without trailing "/") is one of `protectedFolders`
// or lies inside one. Compared exactly: Linux names are case-sensitive.
bool IsProtectedFolder(const QString& folder, const QStringList& protectedFolders);
