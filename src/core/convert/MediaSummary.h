#pragma once
#include <QString>
#include <QStringList>

// The readable summary of a media file shown by the add task dialog and
// printed by "clipfolio-cli probe": file, format, size, times, tags, one line
// per program and per stream. Empty when the file cannot be probed.
QStringList MediaSummary(const QString& path);
