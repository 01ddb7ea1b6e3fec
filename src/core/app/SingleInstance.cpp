/*
 * Keeps a single running instance by holding an exclusive, non-blocking flock on a lock file named
 * per event. Acquire takes the lock and writes the process id into the file. Release, also run by
 * the destructor, empties the file and closes the descriptor, which drops the lock.
 */
#include "core/app/SingleInstance.h"

#include <QDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
QString LockFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}
} // namespace

SingleInstanceLock::SingleInstanceLock(const QString& eventName)
    : path_(QDir(LockFolder()).filePath(eventName + ".lock"))
{
}

SingleInstanceLock::~SingleInstanceLock()
{
    Release();
}

bool SingleInstanceLock::Acquire()
{
    if (fd_ >= 0)
        return true;
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return true;
    // Only EWOULDBLOCK means another process holds the lock; any other flock failure is treated
    // like an unusable lock file, so the program still starts.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool taken = errno == EWOULDBLOCK;
        ::close(fd);
        return !taken;
    }
    fd_ = fd;
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + "\n";
    if (::ftruncate(fd_, 0) == 0)
        (void)!::write(fd_, pid.constData(), size_t(pid.size()));
    return true;
}

void SingleInstanceLock::Release()
{
    if (fd_ < 0)
        return;
    if (::ftruncate(fd_, 0) != 0) {
        // The stale id is harmless: only the lock itself counts.
    }
    ::close(fd_); // closing drops the lock
    fd_ = -1;
}
