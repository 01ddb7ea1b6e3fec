#include "core/duplicates/FileContent.h"

#include "core/app/FileNameBytes.h"
#include "core/duplicates/FileStatus.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <string_view>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <zlib.h>

namespace {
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

constexpr int64_t kFirstBlock = 4096;      // most files of one size differ here already
constexpr int64_t kLargestBlock = 1 << 20;
constexpr int64_t kBufferBudget = 8 << 20; // per call: blocks of all files of a class
// Beyond this many files of one size, each is opened for each block instead
// of staying open, so the scan never runs out of file descriptors: half of
// the process's limit, shared by the comparing threads.
size_t MostOpenFiles()
{
    static const size_t most = [] {
        rlimit limit {};
        const rlim_t soft = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 ? limit.rlim_cur : 1024;
        return std::max<size_t>(16, size_t(std::min<rlim_t>(soft, 1 << 20)) / 2 / size_t(ReadingThreads()));
    }();
    return most;
}

bool Stopped(const StopRequested& stop)
{
    return stop && stop();
}

// The files of one size being compared, with their open files when kept.
class SideBySide {
public:
    SideBySide(const std::vector<QString>& paths, int64_t size) : paths_(paths), size_(size)
    {
        if (paths.size() <= MostOpenFiles())
            for (const QString& path : paths)
                open_.push_back(std::make_unique<ReadOnlyFile>(path));
        block_ = std::clamp(kBufferBudget / int64_t(std::max<size_t>(paths.size(), 1)), kFirstBlock, kLargestBlock);
    }

    // Reads [offset, offset + length) of file `index` into `into`.
    bool Read(int index, char* into, int64_t length, int64_t offset) const
    {
        if (!open_.empty())
            return open_[size_t(index)]->IsOpen() && open_[size_t(index)]->ReadExactly(into, length, offset);
        const ReadOnlyFile file(paths_[size_t(index)]);
        return file.IsOpen() && file.ReadExactly(into, length, offset);
    }
    // Without opening a file again: a file that is not held open is found
    // unreadable by its first read, unless nothing of it is to be read.
    bool Readable(int index) const
    {
        if (!open_.empty())
            return open_[size_t(index)]->IsOpen();
        return size_ > 0 || ReadOnlyFile(paths_[size_t(index)]).IsOpen();
    }
    // The blocks in reading order: the first few kilobytes, then the last
    // few (files that share a start often differ at the end: trailers,
    // indexes, appended data), then the middle in large blocks.
    std::vector<std::pair<int64_t, int64_t>> Blocks() const
    {
        std::vector<std::pair<int64_t, int64_t>> blocks;
        const int64_t head = std::min(kFirstBlock, size_);
        if (head > 0)
            blocks.emplace_back(0, head);
        const int64_t tail = std::max(head, size_ - kFirstBlock);
        if (tail < size_)
            blocks.emplace_back(tail, size_ - tail);
        for (int64_t offset = head; offset < tail; offset += block_)
            blocks.emplace_back(offset, std::min(block_, tail - offset));
        return blocks;
    }

private:
    const std::vector<QString>& paths_;
    int64_t size_;
    int64_t block_;
    std::vector<std::unique_ptr<ReadOnlyFile>> open_;
};

// Splits one class by the bytes of one block. Unreadable members become
// classes of their own in `done`; the new classes keep the members' order.
// Most blocks match the first part or one of a few, so each is compared with
// the parts' first blocks directly; past a few parts they are kept in byte
// order, where blocks that differ (most do, early) are told apart after a
// few bytes each.
std::vector<std::vector<int>> SplitClass(const SideBySide& files, const std::vector<int>& members, int64_t offset,
                                         int64_t length, std::vector<char>& buffer,
                                         std::vector<std::vector<int>>& done)
{
    constexpr size_t kPartsInALine = 4;
    // Only grown: a shorter resize and a longer one would zero the bytes again.
    if (buffer.size() < size_t(length) * members.size())
        buffer.resize(size_t(length) * members.size());
    std::vector<std::vector<int>> parts;
    std::vector<std::string_view> partBytes;
    std::map<std::string_view, size_t> partsInOrder; // once there are many parts
    for (size_t i = 0; i < members.size(); ++i) {
        char* into = buffer.data() + i * size_t(length);
        if (!files.Read(members[i], into, length, offset)) {
            done.push_back({members[i]});
            continue;
        }
        const std::string_view bytes(into, size_t(length));
        std::optional<size_t> match;
        if (parts.size() <= kPartsInALine) {
            for (size_t p = 0; p < parts.size() && !match; ++p)
                if (partBytes[p] == bytes)
                    match = p;
        } else {
            if (partsInOrder.empty())
                for (size_t p = 0; p < parts.size(); ++p)
                    partsInOrder.emplace(partBytes[p], p);
            if (const auto it = partsInOrder.find(bytes); it != partsInOrder.end())
                match = it->second;
        }
        if (match) {
            parts[*match].push_back(members[i]);
            continue;
        }
        if (!partsInOrder.empty())
            partsInOrder.emplace(bytes, parts.size());
        parts.push_back({members[i]});
        partBytes.push_back(bytes);
    }
    return parts;
}
} // namespace

std::optional<std::vector<std::vector<int>>> SplitByContent(const std::vector<QString>& paths, int64_t size,
                                                            const StopRequested& stop)
{
    const SideBySide files(paths, size);
    std::vector<std::vector<int>> done;
    std::vector<int> all;
    for (int i = 0; i < int(paths.size()); ++i) {
        if (files.Readable(i))
            all.push_back(i);
        else
            done.push_back({i});
    }
    std::vector<std::vector<int>> open;
    (all.size() > 1 ? open : done).push_back(std::move(all));
    // Kept between calls: zeroing a fresh buffer for every size costs more
    // than comparing small files.
    thread_local std::vector<char> buffer;
    for (const auto& [offset, length] : files.Blocks()) {
        if (open.empty())
            break;
        if (Stopped(stop))
            return std::nullopt;
        std::vector<std::vector<int>> next;
        for (const std::vector<int>& members : open)
            for (std::vector<int>& part : SplitClass(files, members, offset, length, buffer, done))
                (part.size() > 1 ? next : done).push_back(std::move(part));
        open = std::move(next);
    }
    for (std::vector<int>& members : open)
        done.push_back(std::move(members));
    std::erase_if(done, [](const std::vector<int>& members) { return members.empty(); });
    std::sort(done.begin(), done.end(), [](const auto& a, const auto& b) { return a.front() < b.front(); });
    return done;
}

std::optional<uint32_t> FileCrc32(const QString& path, const StopRequested& stop)
{
    const FileStatus status = ReadFileStatus(path);
    const ReadOnlyFile file(path);
    if (!status.IsRegularFile || !file.IsOpen())
        return std::nullopt;
    std::vector<char> buffer(size_t(std::min<int64_t>(kLargestBlock, std::max<int64_t>(status.Size, 1))));
    uint32_t crc = uint32_t(::crc32(0, nullptr, 0));
    for (int64_t offset = 0; offset < status.Size;) {
        if (Stopped(stop))
            return std::nullopt;
        const int64_t length = std::min<int64_t>(int64_t(buffer.size()), status.Size - offset);
        if (!file.ReadExactly(buffer.data(), length, offset))
            return std::nullopt;
        crc = uint32_t(::crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), uInt(length)));
        offset += length;
    }
    return crc;
}

int ReadingThreads()
{
    static const int threads = std::clamp(int(std::thread::hardware_concurrency()) * 2, 4, 16);
    return threads;
}

bool SameContent(const QString& a, const QString& b)
{
    const FileStatus statusA = ReadFileStatus(a), statusB = ReadFileStatus(b);
    if (!statusA.IsRegularFile || !statusB.IsRegularFile || statusA.Size != statusB.Size)
        return false;
    const auto classes = SplitByContent({a, b}, statusA.Size);
    return classes && classes->size() == 1;
}
