#pragma once
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// Called before each block of file data is read (the scan processes pending
// events there); returning false abandons the read.
using BeforeBlock = std::function<bool()>;

// The standard CRC-32 (zlib's crc32) of a whole regular file; nullopt when
// the file cannot be read or the read was abandoned. Symbolic links are not
// followed.
std::optional<uint32_t> FileCrc32(const QString& path, const BeforeBlock& beforeBlock = {});

// The checksums of one file of known size, each computed at most once: the
// CRC-32 of its first bytes (to rule out most same-size files cheaply) and the
// CRC-32 of the whole file, which continues from the first without reading
// those bytes again. A file that turns out unreadable or shorter than its
// size stays unreadable; an abandoned read is simply not remembered.
class ContentDigest {
public:
    ContentDigest(QString path, int64_t size) : path_(std::move(path)), size_(size) {}

    const QString& Path() const { return path_; }
    int64_t Size() const { return size_; }

    std::optional<uint32_t> Head(const BeforeBlock& beforeBlock);
    std::optional<uint32_t> Whole(const BeforeBlock& beforeBlock);

private:
    QString path_;
    int64_t size_;
    std::optional<uint32_t> head_;
    std::optional<uint32_t> whole_;
    bool unreadable_ = false;
};

// True only when both files can be read and hold the same bytes. Equal sizes
// and checksums come first; equal checksums are then confirmed byte by byte,
// since with many files of one size CRC-32 collisions do happen.
bool SameContent(ContentDigest& a, ContentDigest& b, const BeforeBlock& beforeBlock);

// Compares the first `size` bytes of two files block by block.
bool SameBytes(const QString& a, const QString& b, int64_t size, const BeforeBlock& beforeBlock);
