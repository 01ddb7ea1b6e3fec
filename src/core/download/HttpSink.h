#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstddef>
#include <utility>

// Where the body of a response goes. The client calls it on the thread that
// runs the transfer, in body order.
class HttpSink {
public:
    virtual ~HttpSink() = default;
    // Appends the next piece of the body; false stops the transfer.
    virtual bool Write(const char* data, size_t size) = 0;
    // Drops everything written so far (the body starts again, e.g. after a
    // redirection); false when that failed.
    virtual bool Clear() = 0;
    // Why the last failed Write or Clear failed; empty when none did.
    virtual QString ErrorString() const { return {}; }
};

// Keeps the body in memory: for pages, playlists and thumbnails. A body
// longer than the limit (by default the page limit of the network settings)
// fails the write, so an endless page cannot fill memory.
class MemorySink final : public HttpSink {
public:
    MemorySink();
    explicit MemorySink(qsizetype limitBytes) : limit_(limitBytes) {}

    bool Write(const char* data, size_t size) override;
    bool Clear() override;
    QString ErrorString() const override;

    const QByteArray& Data() const { return data_; }
    QByteArray TakeData() { return std::exchange(data_, {}); }

private:
    QByteArray data_;
    qsizetype limit_;
    bool overLimit_ = false;
};

// Streams the body into a file, so that a large video never has to fit in
// memory. Open creates or truncates the file; what arrived stays in the file
// when a transfer fails (a partial download).
class FileSink final : public HttpSink {
public:
    explicit FileSink(const QString& path) : file_(path) {}

    bool Open();
    bool Write(const char* data, size_t size) override;
    bool Clear() override;
    // Writes what is still buffered and closes the file; false when any
    // write failed (a short or failed piece, or the final flush).
    bool Close();

    qint64 Size() const { return file_.size(); }
    // Why the first failed write failed, else the file's last error.
    QString ErrorString() const override { return writeFailed_ ? writeError_ : file_.errorString(); }

private:
    QFile file_;
    // QFile::close forgets an earlier write error, so it is kept here.
    bool writeFailed_ = false;
    QString writeError_;
};
