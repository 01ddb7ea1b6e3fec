/*
 * Keeps one process-wide log sink behind a mutex.
 */
#include "core/app/Log.h"

#include <mutex>

namespace {
std::mutex sinkMutex;
LogSink& Sink()
{
    static LogSink sink;
    return sink;
}
} // namespace

void SetLogSink(LogSink sink)
{
    std::lock_guard lock(sinkMutex);
    Sink() = std::move(sink);
}

void AddLogLine(const QString& line)
{
    // Copies the sink under the lock and calls it outside, so a sink may itself log or replace the
    // sink without deadlock.
    LogSink sink;
    {
        std::lock_guard lock(sinkMutex);
        sink = Sink();
    }
    if (sink)
        sink(line);
}

QString LogLineTime(const QDateTime& time)
{
    return time.toString("MM/dd/yyyy HH:mm:ss");
}
