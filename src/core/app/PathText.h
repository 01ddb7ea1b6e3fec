#pragma once
#include <QString>

// Path texts taken apart and put together as typed, without touching the
// file system. "/" separates folders.

// The part after the last "/" (the whole text when there is none).
QString FileNamePart(const QString& path);
// The part up to and including the last "/" (empty when there is none).
QString FolderPart(const QString& path);
// The path with the extension of its file name part (from its last ".")
// replaced by ext, or ext appended when the name has none.
QString ChangeFileExt(const QString& path, const QString& ext);
// Every run of "/" shortened to one.
QString CollapseDoubledSeparators(QString path);
