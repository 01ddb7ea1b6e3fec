#pragma once
#include <QString>
#include <QStringList>
#include <span>

// One row of a code table: the name the user sees and the site's code.
struct RVideoItemCode {
    const char* Name;
    const char* Code;
};

using VideoCodeTable = std::span<const RVideoItemCode>;

extern const VideoCodeTable VideoCategoryTable;
extern const VideoCodeTable VideoListTypeTable;
extern const VideoCodeTable VideoTimeTable;

// Exact, case-sensitive look-ups; the empty text when no row matches.
QString CodeByName(VideoCodeTable table, const QString& name);
QString NameByCode(VideoCodeTable table, const QString& code);
// Display names in table order, for choice lists.
QStringList TableNames(VideoCodeTable table);
