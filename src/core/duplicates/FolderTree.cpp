#include "core/duplicates/FolderTree.h"

#include <QDir>
#include <QStorageInfo>

QList<TDirectoryInfo> MountedDrives()
{
    static const QList<QByteArray> kNotReal = {"tmpfs", "ramfs", "devtmpfs", "squashfs"};
    QList<TDirectoryInfo> drives;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady() || volume.bytesTotal() <= 0
            || kNotReal.contains(volume.fileSystemType()))
            continue;
        QString path = volume.rootPath();
        if (!path.endsWith('/'))
            path += '/';
        drives.append({volume.displayName(), path});
    }
    return drives;
}

QList<TDirectoryInfo> Subfolders(const TDirectoryInfo& parent)
{
    QList<TDirectoryInfo> folders;
    const QDir dir(parent.Path);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                             QDir::Unsorted))
        folders.append({name, parent.Path + name + "/"});
    return folders;
}
