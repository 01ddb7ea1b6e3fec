/*
 * Builds keyword search and browse page addresses from hosts, encoded keywords and codes passed
 * in; only YahooVideoSearchHost reads a setting. Browse choices given by name are turned into
 * codes through the code tables. A category name that yields no code widens the choice to every
 * category in the table.
 */
#include "core/search/SearchAddresses.h"

#include "core/app/SiteHosts.h"
#include "core/download/VideoCodes.h"

namespace {
bool NeedsPercent(unsigned char byte)
{
    // Bytes from 128 are the parts of multi-byte UTF-8 sequences, so every non-ASCII character is
    // percent-encoded.
    return byte >= 128 || QByteArrayView("+()[]&").contains(char(byte));
}
} // namespace

// LatestListAddresses turns each of these names into a code through the list type table.
const QStringList LatestListTypeNames = {"Featured",      "Rising Videos", "Most Discussed", "Most Viewed",
                                         "Top Favorited", "Most Popular",  "Recent Videos"};

QString YahooVideoSearchHost()
{
    return SiteHost("YahooVideoSearch", "video.search.yahoo.com");
}

QString EncodeKeyword(const QString& keyword)
{
    static const char kHexDigits[] = "0123456789ABCDEF";
    QByteArray encoded;
    for (const char c : keyword.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        // Space is tested first and is not in NeedsPercent's set. Example: "a b(é" becomes
        // "a+b%28%C3%A9".
        if (byte == ' ') {
            encoded += '+';
        } else if (NeedsPercent(byte)) {
            encoded += '%';
            encoded += kHexDigits[byte >> 4];
            encoded += kHexDigits[byte & 0xF];
        } else {
            encoded += c;
        }
    }
    // Every byte from 128 was percent-encoded, so only ASCII bytes remain and Latin-1 decoding
    // keeps them unchanged.
    return QString::fromLatin1(encoded);
}

QString YouTubeSearchAddress(const QString& host, const QString& encodedKeyword, int page, bool safeSearch)
{
    return QString("http://%1/results?search_query=%2&page=%3&safe_search=%4")
        .arg(host, encodedKeyword, QString::number(page), safeSearch ? QStringLiteral("on") : QStringLiteral("off"));
}

QString YahooSearchAddress(const QString& host, const QString& encodedKeyword, int page, bool safeSearch)
{
    // Yahoo counts results from 1, 20 to a page: page 1 starts at result 1 and page 3 at result
    // 41.
    const int firstResult = 20 * (page - 1) + 1;
    return QString("http://%1/search/video?p=%2&ei=utf-8&fr=sfp&vf=avi&vf=mpeg&vf=qt&vf=msmedia&vf=realmedia"
                   "&tnr=20&b=%3&vm=%4")
        .arg(host, encodedKeyword, QString::number(firstResult), safeSearch ? QStringLiteral("r") : QStringLiteral("p"));
}

QString BrowseAddress(const QString& host, const QString& listTypeCode, const QString& period,
                      const QString& categoryCode)
{
    return QString("http://%1/browse?s=%2&t=%3&c=%4&cr=US").arg(host, listTypeCode, period, categoryCode);
}

QString BrowsePageAddress(const QString& browseAddress, int page)
{
    return browseAddress + "&p=" + QString::number(page);
}

QStringList BrowseAddressesForChoice(const QString& host, const QString& categoryName,
                                     const QString& listTypeName, const QString& periodName)
{
    const QString listType = CodeByName(VideoListTypeTable, listTypeName);
    const QString period = CodeByName(VideoTimeTable, periodName);
    const QString category = CodeByName(VideoCategoryTable, categoryName);
    // A name with no code in the category table, such as "All", gives an empty code and falls
    // through to one address per category.
    if (!category.isEmpty())
        return {BrowseAddress(host, listType, period, category)};
    QStringList addresses;
    for (const RVideoItemCode& row : VideoCategoryTable)
        addresses.append(BrowseAddress(host, listType, period, QString::fromUtf8(row.Code)));
    return addresses;
}

QStringList LatestListAddresses(const QString& host, int categoryIndex)
{
    // Negative indexes are rejected before the size_t cast, which would otherwise turn them into
    // large values.
    const bool known = categoryIndex >= 0 && size_t(categoryIndex) < VideoCategoryTable.size();
    const QString category = known ? QString::fromUtf8(VideoCategoryTable[size_t(categoryIndex)].Code) : QString();
    QStringList addresses;
    for (const QString& listType : LatestListTypeNames)
        addresses.append(BrowseAddress(host, CodeByName(VideoListTypeTable, listType), "Today", category));
    return addresses;
}
