#include "core/convert/PendingOutput.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

PendingOutput::~PendingOutput()
{
    if (!temporary_.isEmpty())
        ::unlink(QFile::encodeName(temporary_).constData());
}

bool PendingOutput::Reserve(QString* error)
{
    const QFileInfo info(path_);
    int err = 0;
    // A name no other file has: exclusive creation, retried on a clash.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = QString("%1/.%2.%3.part")
                                 .arg(info.path(), info.fileName())
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
        const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            temporary_ = name;
            return true;
        }
        err = errno;
        if (err != EEXIST)
            break;
    }
    *error = "Cannot write in " + info.path() + ": " + QString::fromLocal8Bit(std::strerror(err));
    return false;
}

bool PendingOutput::Commit(QString* error)
{
    if (::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(path_).constData()) != 0) {
        *error = "Cannot write " + path_ + ": " + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    temporary_.clear();
    return true;
}
