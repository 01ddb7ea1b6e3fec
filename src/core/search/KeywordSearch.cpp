/*
 * Runs a keyword search page by page on the worker thread. Each engine is three functions: page
 * address, no-results test and page parser. The Start functions build the engine on the calling
 * thread and the search keeps it. Search fetches page n and turns the body into text. It stops on
 * a no-results text, an empty or repeated page, a failed fetch, the page cap or a stop, and
 * otherwise hands the page to DeliverPage.
 */
#include "core/search/KeywordSearch.h"

#include "core/download/VideoSites.h"
#include "core/search/SearchAddresses.h"
#include "core/search/SearchPages.h"

#include <algorithm>

namespace {
// The site serves a page it already gave when this page holds the first
// video of the previous one.
bool RepeatsPreviousPage(const TVideoSearchResults& page, const QString& previousFirstVid)
{
    // An empty previous vid, as before the first page is delivered, never counts as a repeat.
    return !previousFirstVid.isEmpty() && std::any_of(page.begin(), page.end(), [&](const TVideoSearchResult& r) {
        return r.vid == previousFirstVid;
    });
}
} // namespace

TKeywordSearch::TKeywordSearch(KeywordSearchEngine engine, int searchSerial, SearchHandlers handlers,
                               UiInvoker& invoker)
    : TSearchThread(searchSerial, std::move(handlers), invoker), engine_(std::move(engine))
{
}

void TKeywordSearch::Search()
{
    MemorySink buffer;
    TVideoSearchResults page;
    QString previousFirstVid;
    // n starts at 1 because the engines' page addresses count from 1; with the n >
    // kMaxKeywordSearchPages test, at most pages 1 to 50 are delivered.
    for (int n = 1;; ++n) {
        // Page limit first, so that a site answering with empty pages
        // cannot keep the search going either.
        if (!FetchPage(engine_.PageAddress(n), buffer) || StopRequested() || n > kMaxKeywordSearchPages)
            return;
        // An empty body is skipped: the next page is asked for.
        if (!buffer.Data().isEmpty()) {
            // No text, which means the pattern engine gave up, ends the search just as a
            // no-results page does.
            const std::optional<QString> text = SearchPageText(buffer.TakeData());
            if (!text || engine_.ReportsNoResults(*text))
                return;
            page = engine_.ParsePage(*text);
            if (page.isEmpty() || RepeatsPreviousPage(page, previousFirstVid))
                return;
            // page is not empty here, so first() is valid; DeliverPage then empties it for the
            // next round.
            previousFirstVid = page.first().vid;
            DeliverPage(page);
        }
        if (StopRequested())
            return;
    }
}

SearchThreadPtr<TSearchWebVideo> TSearchWebVideo::Start(const QString& encodedKeyword, bool safeSearch,
                                                        int searchSerial, SearchHandlers handlers,
                                                        UiInvoker& invoker)
{
    // The host is read once here and captured by value, so the worker's lambdas never read the
    // setting.
    const QString host = YouTubeHost();
    KeywordSearchEngine engine{
        [=](int page) { return YouTubeSearchAddress(host, encodedKeyword, page, safeSearch); },
        YouTubeReportsNoResults,
        [=](const QString& text) { return ParseYouTubePage(text, host); },
    };
    return Launch(new TSearchWebVideo(std::move(engine), searchSerial, std::move(handlers), invoker));
}

SearchThreadPtr<TSearchYahooVideo> TSearchYahooVideo::Start(const QString& encodedKeyword, bool safeSearch,
                                                            int searchSerial, SearchHandlers handlers,
                                                            UiInvoker& invoker)
{
    const QString host = YahooVideoSearchHost();
    KeywordSearchEngine engine{
        [=](int page) { return YahooSearchAddress(host, encodedKeyword, page, safeSearch); },
        YahooReportsNoResults,
        ParseYahooPage,
    };
    return Launch(new TSearchYahooVideo(std::move(engine), searchSerial, std::move(handlers), invoker));
}
