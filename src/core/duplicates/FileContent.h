#pragma once
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// Called before each block of file data is read (the scan processes pending
// events there); returning false abandons the read.
using BeforeBlock = std::function<bool()>;

// The standard CRC-32 (zlib's crc32) of a whole regular file; nullopt when
// the file cannot be read or the read was abandoned. Symbolic links are not
// followed.
std::optional<uint32_t> FileCrc32(const QString& path, const BeforeBlock& beforeBlock = {});

class ReadOnlyFile;

// The checksums of one file of known size, each computed at most once: the
// CRC-32 of its first bytes (to rule out most same-size files cheaply) and the
// CRC-32 of the whole file, which continues from the first without reading
// those bytes again. A file that turns out unreadable or shorter than its
// size stays unreadable; an abandoned read is simply not remembered.
//
// The file is opened on first use and stays open until CloseFile() or the
// end of the digest, so a file measured against several others is opened
// once; a digest that is kept for long closes it.
class ContentDigest {
public:
    ContentDigest(QString path, int64_t size);
    ~ContentDigest();
    ContentDigest(ContentDigest&&) noexcept;
    ContentDigest& operator=(ContentDigest&&) noexcept;

    const QString& Path() const { return path_; }
    int64_t Size() const { return size_; }

    std::optional<uint32_t> Head(const BeforeBlock& beforeBlock);
    std::optional<uint32_t> Whole(const BeforeBlock& beforeBlock);
    bool Unreadable() const { return unreadable_; }
    void CloseFile();

private:
    friend bool SameContent(ContentDigest&, ContentDigest&, const BeforeBlock&, bool);
    // The open file, or nullptr when it cannot be opened.
    const ReadOnlyFile* File();
    // Continues crc over [offset, end); false when unreadable or abandoned.
    bool Crc32Range(int64_t offset, int64_t end, uint32_t& crc, const BeforeBlock& beforeBlock);

    QString path_;
    int64_t size_;
    std::unique_ptr<ReadOnlyFile> file_;
    std::optional<uint32_t> head_;
    std::optional<uint32_t> whole_;
    bool unreadable_ = false;
};

// True only when both files can be read and hold the same bytes. Equal sizes
// and checksums come first; equal checksums are then confirmed byte by byte,
// since with many files of one size CRC-32 collisions do happen.
// wholeChecksums: also compare the whole-file CRC-32 values before the bytes.
// That pays when a file is measured against several others of its size (each
// checksum is read once and kept); against a single one the byte comparison
// alone reads less, and equal bytes imply equal checksums.
bool SameContent(ContentDigest& a, ContentDigest& b, const BeforeBlock& beforeBlock, bool wholeChecksums = true);
// The same test for two regular files given by path.
bool SameContent(const QString& a, const QString& b);
