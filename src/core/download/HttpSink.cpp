#include "core/download/HttpSink.h"

#include <limits>

bool MemorySink::Write(const char* data, size_t size)
{
    if (size > size_t(std::numeric_limits<qsizetype>::max() - data_.size()))
        return false;
    data_.append(data, qsizetype(size));
    return true;
}

bool MemorySink::Clear()
{
    data_.clear();
    return true;
}

bool FileSink::Open()
{
    // Pieces arrive in blocks large enough to write as they are.
    return file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
}

bool FileSink::Write(const char* data, size_t size)
{
    return file_.isOpen() && file_.write(data, qint64(size)) == qint64(size);
}

bool FileSink::Clear()
{
    return file_.isOpen() && file_.flush() && file_.resize(0) && file_.seek(0);
}

bool FileSink::Close()
{
    if (!file_.isOpen())
        return false;
    const bool flushed = file_.flush();
    file_.close();
    return flushed && file_.error() == QFileDevice::NoError;
}
