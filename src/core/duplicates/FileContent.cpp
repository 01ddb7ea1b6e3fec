#include "core/duplicates/FileContent.h"

#include "core/duplicates/FileStatus.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {
constexpr int64_t kHeadBytes = 4096;
constexpr int64_t kBlockBytes = 1 << 20;

// A file opened for reading only; symbolic links are refused.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC))
    {
        if (fd_ >= 0)
            ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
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

enum class ReadResult { Done, Failed, Abandoned };

// Continues `crc` over [offset, end) of the file.
ReadResult Crc32Range(const QString& path, int64_t offset, int64_t end, uint32_t& crc,
                      const BeforeBlock& beforeBlock)
{
    ReadOnlyFile file(path);
    if (!file.IsOpen())
        return ReadResult::Failed;
    char* buffer = Buffer(0);
    while (offset < end) {
        if (!Continue(beforeBlock))
            return ReadResult::Abandoned;
        const int64_t length = std::min(kBlockBytes, end - offset);
        if (!file.ReadExactly(buffer, length, offset))
            return ReadResult::Failed;
        crc = uint32_t(::crc32(crc, reinterpret_cast<const Bytef*>(buffer), uInt(length)));
        offset += length;
    }
    return ReadResult::Done;
}
} // namespace

std::optional<uint32_t> ContentDigest::Head(const BeforeBlock& beforeBlock)
{
    if (head_ || unreadable_)
        return head_;
    uint32_t crc = uint32_t(::crc32(0, nullptr, 0));
    const ReadResult result = Crc32Range(path_, 0, std::min(size_, kHeadBytes), crc, beforeBlock);
    if (result == ReadResult::Done)
        head_ = crc;
    unreadable_ = result == ReadResult::Failed;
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
    const ReadResult result = Crc32Range(path_, kHeadBytes, size_, crc, beforeBlock);
    if (result == ReadResult::Done)
        whole_ = crc;
    unreadable_ = result == ReadResult::Failed;
    return whole_;
}

std::optional<uint32_t> FileCrc32(const QString& path, const BeforeBlock& beforeBlock)
{
    const FileStatus status = ReadFileStatus(path);
    if (!status.IsRegularFile)
        return std::nullopt;
    return ContentDigest(path, status.Size).Whole(beforeBlock);
}

bool SameBytes(const QString& a, const QString& b, int64_t size, const BeforeBlock& beforeBlock)
{
    ReadOnlyFile fileA(a), fileB(b);
    if (!fileA.IsOpen() || !fileB.IsOpen())
        return false;
    char* bufferA = Buffer(0);
    char* bufferB = Buffer(1);
    for (int64_t offset = 0; offset < size; offset += kBlockBytes) {
        if (!Continue(beforeBlock))
            return false;
        const int64_t length = std::min(kBlockBytes, size - offset);
        if (!fileA.ReadExactly(bufferA, length, offset) || !fileB.ReadExactly(bufferB, length, offset)
            || std::memcmp(bufferA, bufferB, size_t(length)) != 0)
            return false;
    }
    return true;
}

bool SameContent(ContentDigest& a, ContentDigest& b, const BeforeBlock& beforeBlock)
{
    if (a.Size() != b.Size())
        return false;
    const auto headA = a.Head(beforeBlock);
    if (!headA || headA != b.Head(beforeBlock))
        return false;
    const auto wholeA = a.Whole(beforeBlock);
    if (!wholeA || wholeA != b.Whole(beforeBlock))
        return false;
    return SameBytes(a.Path(), b.Path(), a.Size(), beforeBlock);
}
