/*
 * Writes a file through QSaveFile, which fills a temporary file and renames it into place on
 * commit. A short write, or a test interceptor that refuses, cancels the write and leaves the old
 * file untouched.
 */
#include "core/app/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <mutex>

namespace {
std::mutex interceptorMutex;
std::function<bool(const QString&)> interceptor;

bool InterceptorAllows(const QString& path)
{
    // The lock keeps a test's swap of the interceptor from racing a write on another thread.
    std::lock_guard lock(interceptorMutex);
    return !interceptor || interceptor(path);
}
} // namespace

bool WriteFileAtomically(const QString& path, const QByteArray& contents)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(contents) != contents.size()) {
        file.cancelWriting();
        return false;
    }
    if (!InterceptorAllows(path)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void SetAtomicWriteInterceptorForTesting(std::function<bool(const QString&)> fn)
{
    std::lock_guard lock(interceptorMutex);
    interceptor = std::move(fn);
}
