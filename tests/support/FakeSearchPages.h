#pragma once
#include "support/FakeSite.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Result pages of the two search engines and YouTube's browse lists, served
// by a FakeSite under the sites' default host names (reach them with
// FakeSiteRouting). A test gives the content of page n (from 1) as a
// function; every request is recorded by the site as usual.
namespace FakeSearchPages {

using PageMaker = std::function<QByteArray(int page)>;

// The identifiers of page n's `count` videos: PREFIX-n-1 ... PREFIX-n-count.
QStringList PageVids(const QString& prefix, int page, int count);

// A YouTube result block; its title is "Title " + vid and its description
// "About " + vid unless given.
QByteArray YouTubeBlock(const QString& vid, const QString& title = {}, const QString& description = {});
// A YouTube result or browse page with one block per identifier.
QByteArray YouTubePage(const QStringList& vids);
// A Yahoo result block (a JSON object) whose file and thumbnail addresses
// carry a backslash before every slash, as the site writes them.
QByteArray YahooBlock(const QString& vid);
QByteArray YahooPage(const QStringList& vids);
// The address a YahooBlock gives for the file and the thumbnail.
QString YahooFileAddress(const QString& vid);
QString YahooThumbnailAddress(const QString& vid);

// The engines' "nothing found" pages.
QByteArray YouTubeNoResultsPage(const QString& keyword);
QByteArray YahooNoResultsPage(const QString& keyword);

// Keyword searches, any keyword: page n of /results (query "page") and of
// /search/video (query "b" = 20 * (n - 1) + 1).
void AddYouTubeSearch(FakeSite& site, PageMaker pages);
void AddYahooSearch(FakeSite& site, PageMaker pages);
// A browse list: page n is the target browseTarget + "&p=" + n, where
// browseTarget is a path and query such as "/browse?s=rf&t=t&c=1&cr=US".
void AddBrowseList(FakeSite& site, const QString& browseTarget, PageMaker pages);

} // namespace FakeSearchPages
