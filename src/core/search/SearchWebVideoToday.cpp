#include "core/search/SearchWebVideoToday.h"

#include "core/download/VideoSites.h"
#include "core/search/SearchAddresses.h"
#include "core/search/SearchPages.h"

#include <QSet>

namespace {
// Adds the page's videos to the seen ones up to the first that was seen
// before (on this page too); true when there is one.
bool RepeatsSeenVideo(const TVideoSearchResults& page, QSet<QString>& seen)
{
    for (const TVideoSearchResult& record : page) {
        if (seen.contains(record.vid))
            return true;
        seen.insert(record.vid);
    }
    return false;
}
} // namespace

SearchThreadPtr<TSearchWebVideoToday> TSearchWebVideoToday::Start(const QString& browseAddress, int searchSerial,
                                                                  int maxPages, SearchHandlers handlers,
                                                                  UiInvoker& invoker)
{
    return Start(QStringList{browseAddress}, searchSerial, maxPages, std::move(handlers), invoker);
}

SearchThreadPtr<TSearchWebVideoToday> TSearchWebVideoToday::Start(const QStringList& browseAddresses,
                                                                  int searchSerial, int maxPages,
                                                                  SearchHandlers handlers, UiInvoker& invoker)
{
    return Launch(new TSearchWebVideoToday(browseAddresses, searchSerial, maxPages, std::move(handlers), invoker));
}

TSearchWebVideoToday::TSearchWebVideoToday(const QStringList& browseAddresses, int searchSerial, int maxPages,
                                           SearchHandlers handlers, UiInvoker& invoker)
    : TSearchThread(searchSerial, std::move(handlers), invoker), browseAddresses_(browseAddresses),
      maxPages_(maxPages), watchHost_(YouTubeHost())
{
}

void TSearchWebVideoToday::Search()
{
    for (const QString& address : browseAddresses_) {
        if (StopRequested())
            return;
        RunAddress(address);
    }
}

void TSearchWebVideoToday::RunAddress(const QString& browseAddress)
{
    MemorySink buffer;
    TVideoSearchResults page;
    QSet<QString> seen;
    for (int n = 1; maxPages_ == 0 || n <= maxPages_; ++n) {
        if (!FetchPage(BrowsePageAddress(browseAddress, n), buffer) || StopRequested())
            return;
        const bool empty = buffer.Data().isEmpty();
        if (!empty) {
            // A page the patterns do not match is delivered as an empty list.
            const std::optional<QString> text = SearchPageText(buffer.TakeData());
            page = text ? ParseYouTubePage(*text, watchHost_) : TVideoSearchResults();
        }
        // The limit holds for empty bodies too, so a site answering with
        // them cannot keep the run going.
        if ((!empty && RepeatsSeenVideo(page, seen)) || n > kMaxBrowsePages)
            return;
        if (!empty)
            DeliverPage(page);
        if (StopRequested())
            return;
    }
}
