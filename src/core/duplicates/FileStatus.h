#pragma once
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>

// Identity of a file on this machine: two names with equal ids are one file.
struct FileId {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const FileId&) const = default;
};

template <>
struct std::hash<FileId> {
    size_t operator()(const FileId& id) const noexcept
    {
        return std::hash<uint64_t>()(id.inode * 0x9E3779B97F4A7C15ull ^ id.device);
    }
};

// What the directory listing tells about one name, read without following a
// symbolic link (a link is reported as a link, never as its target).
struct FileStatus {
    bool Exists = false;
    bool IsFolder = false;
    bool IsRegularFile = false;
    bool IsSymbolicLink = false;
    bool ReadOnly = false; // no write permission bit for anyone
    int64_t Size = 0;      // bytes
    uint64_t HardLinks = 0;
    QDateTime Modified;    // UTC, milliseconds kept
    QDateTime Created;     // birth time where the file system keeps it, else status-change time
    FileId Id;
};

// Status of a name inside an open folder (dirFd), or of a whole path.
FileStatus ReadFileStatus(int dirFd, const char* name);
FileStatus ReadFileStatus(const QString& path);

// True when path is still a regular file of the given size and modification
// time: checked before removing a file that was scanned earlier.
bool UnchangedSince(const QString& path, int64_t size, const QDateTime& modified);
