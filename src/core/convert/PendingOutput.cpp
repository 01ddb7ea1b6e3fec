/*
 * Writes an output under a hidden, randomly named .part file in the destination folder and renames
 * it over the real name on Commit. Reserve must run first to create that file. The destructor
 * deletes it unless Commit cleared it. Devices and pipes are written in place with no temporary.
 */
#include "core/convert/PendingOutput.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

PendingOutput::~PendingOutput()
{
    // For a device or pipe the temporary is the real path itself and is never unlinked.
    if (!temporary_.isEmpty() && temporary_ != path_)
        ::unlink(QFile::encodeName(temporary_).constData());
}

bool PendingOutput::Reserve(QString* error)
{
    // A link is followed: its target is the file replaced.
    const QFileInfo link(path_);
    if (link.isSymLink())
        path_ = link.symLinkTarget();
    // Devices and pipes (/dev/null) are written directly: renaming over one
    // would replace it.
    struct stat existing {};
    // A missing file fails stat and goes on to the temporary path.
    if (::stat(QFile::encodeName(path_).constData(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        temporary_ = path_;
        return true;
    }
    const QFileInfo info(path_);
    int err = 0;
    // A name no other file has: exclusive creation, retried on a clash.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Names out.mp4 as .out.mp4.<eight hex digits>.part, the digits being a zero-padded 32-bit
        // random number.
        const QString name = QString("%1/.%2.%3.part")
                                 .arg(info.path(), info.fileName())
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
        // O_EXCL fails with EEXIST when the name exists, so no existing file is reused; mode 0666
        // is narrowed by the umask.
        const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            temporary_ = name;
            return true;
        }
        // Any error other than a clash stops the attempts; after 100 clashes the message reports
        // EEXIST.
        err = errno;
        if (err != EEXIST)
            break;
    }
    *error = "Cannot write in " + info.path() + ": " + QString::fromLocal8Bit(std::strerror(err));
    return false;
}

bool PendingOutput::Commit(QString* error)
{
    if (temporary_ == path_) {
        temporary_.clear();
        return true;
    }
    // Both names are in one folder, so the rename replaces path_ in one step; on failure
    // temporary_ stays set and the destructor deletes it.
    if (::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(path_).constData()) != 0) {
        *error = "Cannot write " + path_ + ": " + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    temporary_.clear();
    return true;
}
