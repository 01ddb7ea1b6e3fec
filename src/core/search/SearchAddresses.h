#pragma once
#include <QString>
#include <QStringList>

// Addresses of the result and browse pages. Hosts are read from the
// settings by the caller (on the UI thread) and passed in.

// Host of the Yahoo video search: a setting with the historical default.
QString YahooVideoSearchHost();

// The keyword as it goes into a query string: UTF-8 bytes, space as "+",
// bytes from 128 and the characters + ( ) [ ] & as "%" and two upper-case
// hexadecimal digits, every other byte as it is.
QString EncodeKeyword(const QString& keyword);

// Page n (from 1) of a keyword search; the keyword is already encoded.
QString YouTubeSearchAddress(const QString& host, const QString& encodedKeyword, int page, bool safeSearch);
QString YahooSearchAddress(const QString& host, const QString& encodedKeyword, int page, bool safeSearch);

// A browse list: "http://" + host + "/browse?s=LIST&t=PERIOD&c=CATEGORY&cr=US".
QString BrowseAddress(const QString& host, const QString& listTypeCode, const QString& period,
                      const QString& categoryCode);
// Page n (from 1) of a browse list.
QString BrowsePageAddress(const QString& browseAddress, int page);

// The browse addresses of the search window's choice of names: one address
// for a category of the table; for any other name ("All") one per category,
// in table order.
QStringList BrowseAddressesForChoice(const QString& host, const QString& categoryName,
                                     const QString& listTypeName, const QString& periodName);

// List types of the start-up panel's pages, in page order.
extern const QStringList LatestListTypeNames;
// The start-up panel's lists of today for a category given by its index in
// the category table (outside the table: an empty category code), in the
// order of LatestListTypeNames.
QStringList LatestListAddresses(const QString& host, int categoryIndex);
