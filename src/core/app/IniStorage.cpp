/*
 * Reads and rewrites INI files on disk. ReadIniBytes tells a missing file (empty bytes) from one
 * that cannot be read (nullopt). LoadIniDocument treats both as empty for reads, while
 * ModifyIniFile refuses to write over the second. Writers take turns through a FileLock on a
 * sibling ".lock" file, held across the read, the edit and the atomic replace.
 */
#include "core/app/IniStorage.h"

#include "core/app/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Holds an exclusive flock on a file for its lifetime.
class FileLock {
public:
    explicit FileLock(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600))
    {
        // Retries flock only when a signal interrupted it; any other failure closes the
        // descriptor, so Held reports false and the caller gives up.
        while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(fd_);
                fd_ = -1;
            }
        }
    }
    ~FileLock()
    {
        if (fd_ >= 0)
            ::close(fd_); // releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return fd_ >= 0; }

private:
    int fd_;
};
} // namespace

std::optional<QByteArray> ReadIniBytes(const QString& path)
{
    // Non-blocking, so that opening a pipe returns at once; fstat then
    // turns away everything but a regular file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // ENOENT is the only open failure that counts as an empty file; permission and every other
    // error yield nullopt.
    if (fd < 0)
        return errno == ENOENT ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
    struct stat status {};
    QFile file;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

IniDocument LoadIniDocument(const QString& path)
{
    return IniDocument::Parse(ReadIniBytes(path).value_or(QByteArray()));
}

bool ModifyIniFile(const QString& path, const std::function<bool(IniDocument&)>& edit)
{
    // The folder must exist before the lock file can be created in it.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    const FileLock lock(path + ".lock");
    if (!lock.Held())
        return false;
    const std::optional<QByteArray> bytes = ReadIniBytes(path);
    if (!bytes)
        return false;
    IniDocument doc = IniDocument::Parse(*bytes);
    if (!edit(doc))
        return false;
    return WriteFileAtomically(path, doc.Serialize());
}
