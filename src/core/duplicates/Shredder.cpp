#include "core/duplicates/Shredder.h"

#include "core/app/FileNameBytes.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {
ShredMessageHook& MessageHook()
{
    static ShredMessageHook hook;
    return hook;
}

// Closes the descriptor on every path out; Close() reports the result.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { if (fd_ >= 0) ::close(fd_); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    bool Close() { const int fd = fd_; fd_ = -1; return fd >= 0 && ::close(fd) == 0; }

private:
    int fd_;
};

bool WriteAll(int fd, const char* data, size_t length, off_t offset)
{
    while (length > 0) {
        const ssize_t written = ::pwrite(fd, data, length, offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        length -= size_t(written);
        offset += written;
    }
    return true;
}

// One pass writes the pattern ceil(L / 2) times: a file of odd length gains
// the pattern's second byte. Large blocks, the same bytes as two at a time.
bool OverwritePass(int fd, off_t length)
{
    constexpr size_t kBlock = 1 << 20;
    static const std::vector<char> pattern = [] {
        std::vector<char> block(kBlock);
        for (size_t i = 0; i < kBlock; ++i)
            block[i] = (i % 2 == 0) ? '0' : '1';
        return block;
    }();
    const off_t total = (length + 1) / 2 * 2;
    for (off_t offset = 0; offset < total; offset += kBlock) {
        const size_t chunk = size_t(std::min<off_t>(kBlock, total - offset));
        if (!WriteAll(fd, pattern.data(), chunk, offset))
            return false;
    }
    return ::fdatasync(fd) == 0;
}

bool Overwrite(const QString& path, int passes)
{
    FileDescriptor fd(::open(PathBytes(path).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0)
        return false;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) // read-only, even for the superuser
        return false;
    if (st.st_nlink > 1) // the data lives on under the other names
        return false;
    for (int pass = 0; pass < passes; ++pass)
        if (!OverwritePass(fd.get(), st.st_size))
            return false;
    return fd.Close();
}

// Renames the file to a random number (0 to 99999) in its folder without
// replacing any file there, and returns the name it now has. When the folder
// does not support a non-replacing rename, the file keeps its name.
QString RenameToRandomName(const QString& path)
{
    const QByteArray from = PathBytes(path);
    const QString folder = path.left(path.lastIndexOf('/') + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString to = folder + QString::number(QRandomGenerator::global()->bounded(100000));
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, PathBytes(to).constData(),
                        RENAME_NOREPLACE) == 0)
            return to;
        if (errno != EEXIST)
            break;
    }
    return path;
}

struct DestroyResult {
    bool overwritten = false;
    bool deleted = false;
};

DestroyResult Destroy(const QString& path, int extraPasses)
{
    DestroyResult result;
    result.overwritten = Overwrite(path, std::max(0, extraPasses) + 1);
    if (!result.overwritten)
        return result;
    const QString finalName = RenameToRandomName(path);
    result.deleted = ::unlink(PathBytes(finalName).constData()) == 0;
    return result;
}
} // namespace

void SetShredMessageHook(ShredMessageHook hook)
{
    MessageHook() = std::move(hook);
}

bool ShredFile(const QString& path, int extraPasses)
{
    if (!Destroy(path, extraPasses).deleted && MessageHook())
        MessageHook()(path + "is error");
    return true;
}

bool PulverizeFile(const QString& path, int extraPasses)
{
    return Destroy(path, extraPasses).deleted;
}
