#include "core/duplicates/FileStatus.h"

#include "core/app/FileNameBytes.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace {
// Kept in UTC: converting every entry's times to local time would cost the
// scan more than its reading; the texts shown convert them.
QDateTime ToDateTime(const struct statx_timestamp& t)
{
    return QDateTime::fromMSecsSinceEpoch(t.tv_sec * 1000 + t.tv_nsec / 1000000, Qt::UTC);
}
} // namespace

FileStatus ReadFileStatus(int dirFd, const char* name)
{
    FileStatus status;
    struct statx sx {};
    if (statx(dirFd, name, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
        return status;
    status.Exists = true;
    status.IsFolder = S_ISDIR(sx.stx_mode);
    status.IsRegularFile = S_ISREG(sx.stx_mode);
    status.IsSymbolicLink = S_ISLNK(sx.stx_mode);
    // Judged from the permission bits, not from access(): the superuser may
    // write anything, yet a file nobody may write is still read-only.
    status.ReadOnly = (sx.stx_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    status.Size = int64_t(sx.stx_size);
    status.HardLinks = sx.stx_nlink;
    status.Modified = ToDateTime(sx.stx_mtime);
    status.Created = ToDateTime((sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_ctime);
    status.Id = {(uint64_t(sx.stx_dev_major) << 32) | sx.stx_dev_minor, sx.stx_ino};
    return status;
}

FileStatus ReadFileStatus(const QString& path)
{
    return ReadFileStatus(AT_FDCWD, PathBytes(path).constData());
}

bool UnchangedSince(const QString& path, int64_t size, const QDateTime& modified)
{
    const FileStatus now = ReadFileStatus(path);
    return now.IsRegularFile && now.Size == size && now.Modified == modified;
}
