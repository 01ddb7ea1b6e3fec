/*
 * Builds the fake result pages of the two search engines and YouTube's browse lists, and registers
 * routes on a FakeSite that serve them. Each Add function hands ServePages a host, a target
 * pattern and a rule that turns the request's query into a page number. For every matching GET,
 * the handler applies that rule and passes the number to the test's PageMaker, and the returned
 * bytes become the UTF-8 HTML body.
 */
#include "support/FakeSearchPages.h"

#include "core/download/VideoSites.h"
#include "core/search/SearchAddresses.h"

#include <httplib.h>

namespace FakeSearchPages {
namespace {
// The pattern is not anchored: Dispatch accepts any target in which it is found, so extra query
// fields before or after still match.
void ServePages(FakeSite& site, const QString& host, const QString& targetPattern,
                std::function<int(const RecordedRequest&)> pageOf, PageMaker pages)
{
    site.Route("GET", host, QRegularExpression(targetPattern),
               [pageOf = std::move(pageOf), pages = std::move(pages)](const RecordedRequest& request,
                                                                    httplib::Response& response) {
                   response.set_content(pages(pageOf(request)).toStdString(), "text/html; charset=utf-8");
               });
}

QString Escaped(QString address)
{
    return address.replace("/", "\\/");
}
} // namespace

QStringList PageVids(const QString& prefix, int page, int count)
{
    QStringList vids;
    for (int i = 1; i <= count; ++i)
        vids.append(QString("%1-%2-%3").arg(prefix).arg(page).arg(i));
    return vids;
}

QByteArray YouTubeBlock(const QString& vid, const QString& title, const QString& description)
{
    // The defaults are tested with isNull, not isEmpty, so an explicitly empty but non-null title
    // or description stays empty.
    const QString shownTitle = title.isNull() ? "Title " + vid : title;
    const QString shownDescription = description.isNull() ? "About " + vid : description;
    return ("<div class=\"video-entry\">\n"
            "  <a href=\"/watch?v=" + vid + "\"><img src=\"http://i.ytimg.example/vi/" + vid
            + "/default.jpg\" class=\"vimg\"></a>\n"
              "  <div class=\"video-long-title\"><a href=\"/watch?v=" + vid + "\"\n     title=\"" + shownTitle
            + "\">" + shownTitle + "</a></div>\n"
              "  <div class=\"video-description\">\n    " + shownDescription + "</div>\n"
              "</div>\n").toUtf8();
}

QByteArray YouTubePage(const QStringList& vids)
{
    QByteArray page = "<html><head><title>YouTube - Results</title></head><body>\n<div id=\"results\">\n";
    for (const QString& vid : vids)
        page += YouTubeBlock(vid);
    return page + "</div>\n</body></html>\n";
}

QString YahooFileAddress(const QString& vid)
{
    return "http://files.video.example/yahoo/" + vid + ".wmv";
}

QString YahooThumbnailAddress(const QString& vid)
{
    return "http://thumbs.video.example/" + vid + ".jpg";
}

QByteArray YahooBlock(const QString& vid)
{
    return ("{\"VideoID\" : \"" + vid + "\", \"originalTitle\":\"Title " + vid
            + "\",\"originalDescription\":\"About " + vid + "\",\"Rating\":\"4\",\n \"ObjectUrl\": \""
            + Escaped(YahooFileAddress(vid)) + "\", \"ThumbnailURL\":\"" + Escaped(YahooThumbnailAddress(vid))
            + "\"}").toUtf8();
}

QByteArray YahooPage(const QStringList& vids)
{
    QByteArray page = "<html><body><div id=\"results\"></div>\n<script>var results = [";
    for (const QString& vid : vids)
        page += YahooBlock(vid) + (vid == vids.last() ? "" : ",\n");
    return page + "];</script>\n</body></html>\n";
}

QByteArray YouTubeNoResultsPage(const QString& keyword)
{
    return ("<html><body><div class=\"message\">No videos found for <b>" + keyword
            + "</b></div></body></html>\n").toUtf8();
}

QByteArray YahooNoResultsPage(const QString& keyword)
{
    return ("<html><body><p>We did not find results for <b>" + keyword + "</b>.</p></body></html>\n").toUtf8();
}

void AddYouTubeSearch(FakeSite& site, PageMaker pages)
{
    // A missing "page" query field reads as 0 through toInt and is passed on as page 0.
    ServePages(site, YouTubeHost(), R"(/results\?.*)",
               [](const RecordedRequest& request) { return request.QueryValue("page").toInt(); }, std::move(pages));
}

void AddYahooSearch(FakeSite& site, PageMaker pages)
{
    // Maps the first result index to a page of 20 results each. For b=1 the page is 0/20+1 = 1,
    // for b=21 it is 20/20+1 = 2, and for b=41 it is 3. A missing "b" gives (0-1)/20+1, which is 1
    // because integer division truncates toward zero.
    ServePages(site, YahooVideoSearchHost(), R"(/search/video\?.*)",
               [](const RecordedRequest& request) { return (request.QueryValue("b").toInt() - 1) / 20 + 1; },
               std::move(pages));
}

void AddBrowseList(FakeSite& site, const QString& browseTarget, PageMaker pages)
{
    // The browse target is escaped so its "?" and "." match literally. Only the "&p=" digits are
    // left as a pattern.
    ServePages(site, YouTubeHost(), QRegularExpression::escape(browseTarget) + R"(&p=\d+)",
               [](const RecordedRequest& request) { return request.QueryValue("p").toInt(); }, std::move(pages));
}

} // namespace FakeSearchPages
