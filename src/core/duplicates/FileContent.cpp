#include "core/duplicates/FileContent.h"

#include "core/app/FileNameBytes.h"
#include "core/duplicates/FileStatus.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

// A file opened for reading only; symbolic links are refused.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path)
        : fd_(::open(PathBytes(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC))
    {
    }
    ~ReadOnlyFile() { if (fd_ >= 0) ::close(fd_); }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }

    // Fills exactly `length` bytes from `offset`; false on an error or an
    // early end of file.
    bool ReadExactly(char* into, int64_t length, int64_t offset) const
    {
        while (length > 0) {
            const ssize_t got = ::pread(fd_, into, size_t(length), offset);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            into += got;
            length -= got;
            offset += got;
        }
        return true;
    }

private:
    int fd_;
};

namespace {
constexpr int64_t kHeadBytes = 4096;
constexpr int64_t kBlockBytes = 1 << 20;

// Reused buffers: the scan reads thousands of files on one thread.
char* Buffer(int which)
{
    thread_local std::vector<char> buffers[2] = {std::vector<char>(kBlockBytes), std::vector<char>(kBlockBytes)};
    return buffers[which].data();
}

bool Continue(const BeforeBlock& beforeBlock)
{
    return !beforeBlock || beforeBlock();
}

// Compares the first `size` bytes of two open files block by block.
bool SameBytes(const ReadOnlyFile& a, const ReadOnlyFile& b, int64_t size, const BeforeBlock& beforeBlock)
{
    char* bufferA = Buffer(0);
    char* bufferB = Buffer(1);
    for (int64_t offset = 0; offset < size; offset += kBlockBytes) {
        if (!Continue(beforeBlock))
            return false;
        const int64_t length = std::min(kBlockBytes, size - offset);
        if (!a.ReadExactly(bufferA, length, offset) || !b.ReadExactly(bufferB, length, offset)
            || std::memcmp(bufferA, bufferB, size_t(length)) != 0)
            return false;
    }
    return true;
}
} // namespace

ContentDigest::ContentDigest(QString path, int64_t size) : path_(std::move(path)), size_(size) {}
ContentDigest::~ContentDigest() = default;
ContentDigest::ContentDigest(ContentDigest&&) noexcept = default;
ContentDigest& ContentDigest::operator=(ContentDigest&&) noexcept = default;

const ReadOnlyFile* ContentDigest::File()
{
    if (!file_)
        file_ = std::make_unique<ReadOnlyFile>(path_);
    return file_->IsOpen() ? file_.get() : nullptr;
}

void ContentDigest::CloseFile()
{
    file_.reset();
}

bool ContentDigest::Crc32Range(int64_t offset, int64_t end, uint32_t& crc, const BeforeBlock& beforeBlock)
{
    const ReadOnlyFile* file = File();
    unreadable_ = !file;
    char* buffer = Buffer(0);
    while (file && offset < end) {
        if (!Continue(beforeBlock))
            return false;
        const int64_t length = std::min(kBlockBytes, end - offset);
        if (!file->ReadExactly(buffer, length, offset)) {
            unreadable_ = true;
            return false;
        }
        crc = uint32_t(::crc32(crc, reinterpret_cast<const Bytef*>(buffer), uInt(length)));
        offset += length;
    }
    return file != nullptr;
}

std::optional<uint32_t> ContentDigest::Head(const BeforeBlock& beforeBlock)
{
    if (head_ || unreadable_)
        return head_;
    uint32_t crc = uint32_t(::crc32(0, nullptr, 0));
    if (Crc32Range(0, std::min(size_, kHeadBytes), crc, beforeBlock))
        head_ = crc;
    return head_;
}

std::optional<uint32_t> ContentDigest::Whole(const BeforeBlock& beforeBlock)
{
    if (whole_ || unreadable_)
        return whole_;
    const std::optional<uint32_t> head = Head(beforeBlock);
    if (!head || size_ <= kHeadBytes)
        return whole_ = head;
    uint32_t crc = *head;
    if (Crc32Range(kHeadBytes, size_, crc, beforeBlock))
        whole_ = crc;
    return whole_;
}

std::optional<uint32_t> FileCrc32(const QString& path, const BeforeBlock& beforeBlock)
{
    const FileStatus status = ReadFileStatus(path);
    if (!status.IsRegularFile)
        return std::nullopt;
    return ContentDigest(path, status.Size).Whole(beforeBlock);
}

bool SameContent(ContentDigest& a, ContentDigest& b, const BeforeBlock& beforeBlock, bool wholeChecksums)
{
    if (a.Size() != b.Size())
        return false;
    const auto headA = a.Head(beforeBlock);
    if (!headA || headA != b.Head(beforeBlock))
        return false;
    if (wholeChecksums) {
        const auto wholeA = a.Whole(beforeBlock);
        if (!wholeA || wholeA != b.Whole(beforeBlock))
            return false;
    }
    const ReadOnlyFile* fileA = a.File();
    const ReadOnlyFile* fileB = b.File();
    return fileA && fileB && SameBytes(*fileA, *fileB, a.Size(), beforeBlock);
}

bool SameContent(const QString& a, const QString& b)
{
    const FileStatus statusA = ReadFileStatus(a), statusB = ReadFileStatus(b);
    if (!statusA.IsRegularFile || !statusB.IsRegularFile)
        return false;
    ContentDigest digestA(a, statusA.Size), digestB(b, statusB.Size);
    return SameContent(digestA, digestB, {});
}
