#pragma once
#include <QDateTime>
#include <QString>

#include <functional>

// The application log. AddLogLine hands a line to the installed sink (the
// log window, or standard output in the command line) on the calling thread;
// background work calls it through its UiInvoker. Without a sink the line is
// dropped.
using LogSink = std::function<void(const QString& line)>;

void SetLogSink(LogSink sink);
void AddLogLine(const QString& line);

// "MM/DD/YYYY hh:mm:ss" (24-hour), the time format of the runner's log lines.
QString LogLineTime(const QDateTime& time);
