/*
 * Splits and rebuilds slash-separated path texts.
 */
#include "core/app/PathText.h"

QString FileNamePart(const QString& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

QString FolderPart(const QString& path)
{
    return path.left(path.lastIndexOf('/') + 1);
}

QString ChangeFileExt(const QString& path, const QString& ext)
{
    // A dot before the last "/" belongs to a folder: "a.b/c" with ".txt" gives "a.b/c.txt", while
    // "a/c.avi" gives "a/c.txt".
    const int nameStart = path.lastIndexOf('/') + 1;
    const int dot = path.lastIndexOf('.');
    return (dot >= nameStart ? path.left(dot) : path) + ext;
}

QString CollapseDoubledSeparators(QString path)
{
    while (path.contains("//"))
        path.replace("//", "/");
    return path;
}
