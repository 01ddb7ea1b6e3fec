/*
 * Three fixed tables pair the names the user sees with the site's codes. Each look-up walks a
 * table in row order and returns the first row that matches.
 */
#include "core/download/VideoCodes.h"

namespace {
// Rows are listed alphabetically by name, and TableNames keeps that order for the choice lists.
constexpr RVideoItemCode kCategories[] = {
    {"Autos & Vehicles", "2"},     {"Comedy", "23"},
    {"Education", "27"},           {"Entertainment", "24"},
    {"Film & Animation", "1"},     {"Gaming", "20"},
    {"Howto & Style", "26"},       {"Music", "10"},
    {"News & Politics", "25"},     {"Nonprofits & Activism", "29"},
    {"People & Blogs", "22"},      {"Pets & Animals", "15"},
    {"Science & Technology", "28"}, {"Sports", "17"},
    {"Travel & Events", "19"},
};

constexpr RVideoItemCode kListTypes[] = {
    {"Featured", "rf"},      {"Rising Videos", "bzb"}, {"Most Discussed", "md"},
    {"Most Viewed", "mp"},   {"Top Favorited", "mf"},  {"Most Popular", "pop"},
    {"Recent Videos", "mr"}, {"Most Responded", "ms"}, {"Top Rated", "tr"},
};

constexpr RVideoItemCode kTimes[] = {
    {"Today", "t"}, {"This Week", "w"}, {"This Month", "m"}, {"All Time", "a"},
};
} // namespace

// Each span covers a whole array above, so a row added to an array appears in its table and in the
// look-ups.
const VideoCodeTable VideoCategoryTable(kCategories);
const VideoCodeTable VideoListTypeTable(kListTypes);
const VideoCodeTable VideoTimeTable(kTimes);

QString CodeByName(VideoCodeTable table, const QString& name)
{
    // The comparison is exact and case-sensitive: "Comedy" gives "23", while "comedy" gives the
    // empty text.
    for (const auto& row : table)
        if (name == QLatin1String(row.Name))
            return QString::fromUtf8(row.Code);
    return {};
}

QString NameByCode(VideoCodeTable table, const QString& code)
{
    for (const auto& row : table)
        if (code == QLatin1String(row.Code))
            return QString::fromUtf8(row.Name);
    return {};
}

QStringList TableNames(VideoCodeTable table)
{
    QStringList names;
    for (const auto& row : table)
        names.append(QString::fromUtf8(row.Name));
    return names;
}
