/*
 * Two body sinks: MemorySink appends pieces to a byte array up to a size limit, and FileSink
 * writes them straight to an unbuffered file and keeps the first write error, because closing the
 * file drops it.
 */
#include "core/download/HttpSink.h"

#include "core/download/NetworkLimits.h"

MemorySink::MemorySink() : limit_(CurrentNetworkLimits().PageLimitBytes) {}

bool MemorySink::Write(const char* data, size_t size)
{
    // Compares against the room left: with a limit of 1000 and 900 bytes held, a 200-byte piece
    // fails and nothing of it is appended.
    if (size > size_t(limit_ - data_.size())) {
        overLimit_ = true;
        return false;
    }
    data_.append(data, qsizetype(size));
    return true;
}

bool MemorySink::Clear()
{
    data_.clear();
    // Clearing also forgets an earlier overflow.
    overLimit_ = false;
    return true;
}

QString MemorySink::ErrorString() const
{
    return overLimit_ ? QString("the page is larger than %1 bytes").arg(limit_) : QString();
}

bool FileSink::Open()
{
    // Pieces arrive in blocks large enough to write as they are.
    return file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
}

bool FileSink::Write(const char* data, size_t size)
{
    if (file_.isOpen() && file_.write(data, qint64(size)) == qint64(size))
        return true;
    // Only the first error text is kept; later failures only keep the flag set.
    if (!writeFailed_)
        writeError_ = file_.isOpen() ? file_.errorString() : "file not open";
    writeFailed_ = true;
    return false;
}

bool FileSink::Clear()
{
    // Truncates the file and moves back to its start so that the next body overwrites it; a file
    // that is not open fails.
    if (!file_.isOpen() || !file_.flush() || !file_.resize(0) || !file_.seek(0))
        return false;
    writeFailed_ = false;
    return true;
}

bool FileSink::Close()
{
    if (!file_.isOpen())
        return false;
    const bool flushed = file_.flush();
    file_.close();
    // A write error recorded before closing still makes Close fail.
    return flushed && !writeFailed_ && file_.error() == QFileDevice::NoError;
}
