/*
 * Supplies the duplicates window's folder tree. MountedDrives gives the top-level drives, and
 * Subfolders lists one folder's child folders when asked. Both return paths that end in "/", so a
 * child's path is its parent's path plus its name.
 */
#include "core/duplicates/FolderTree.h"

#include "core/app/FileNameBytes.h"
#include "core/duplicates/FileStatus.h"

#include <QStorageInfo>

#include <cstring>
#include <dirent.h>

QList<TDirectoryInfo> MountedDrives()
{
    static const QList<QByteArray> kNotReal = {"tmpfs", "ramfs", "devtmpfs", "squashfs"};
    QList<TDirectoryInfo> drives;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady() || volume.bytesTotal() <= 0
            || kNotReal.contains(volume.fileSystemType()))
            continue;
        QString path = volume.rootPath();
        // Example: "/" stays "/" and "/mnt/a" becomes "/mnt/a/".
        if (!path.endsWith('/'))
            path += '/';
        drives.append({volume.displayName(), path});
    }
    return drives;
}

QList<TDirectoryInfo> Subfolders(const TDirectoryInfo& parent)
{
    QList<TDirectoryInfo> folders;
    // Read as bytes: a name that is not UTF-8 must still name this folder.
    DIR* dir = ::opendir(PathBytes(parent.Path).constData());
    if (!dir)
        return folders;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        // The status is read relative to the open folder and does not follow links, so a link to a
        // folder is left out here.
        if (!ReadFileStatus(::dirfd(dir), entry->d_name).IsFolder)
            continue;
        const QString name = PathFromBytes(entry->d_name);
        folders.append({name, parent.Path + name + "/"});
    }
    ::closedir(dir);
    return folders;
}
