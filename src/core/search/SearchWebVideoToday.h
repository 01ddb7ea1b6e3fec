#pragma once
#include "core/search/SearchThread.h"

#include <QStringList>

// Most pages a browse run delivers.
constexpr int kMaxBrowsePages = 5;

// YouTube browse lists: for each browse address in turn, pages 1, 2, ...
// ("&p=N") until a page repeats a video already delivered for that address,
// a fetch fails, kMaxBrowsePages pages (or MaxPages, when not 0) were
// delivered, or a stop is asked for, which also skips the addresses left.
class TSearchWebVideoToday final : public TSearchThread {
public:
    // UI thread (reads the host setting): creates and starts the search of
    // one address or of a list of addresses (copied).
    [[nodiscard]] static SearchThreadPtr<TSearchWebVideoToday> Start(const QString& browseAddress, int searchSerial,
                                                                     int maxPages, SearchHandlers handlers,
                                                                     UiInvoker& invoker);
    [[nodiscard]] static SearchThreadPtr<TSearchWebVideoToday> Start(const QStringList& browseAddresses,
                                                                     int searchSerial, int maxPages,
                                                                     SearchHandlers handlers, UiInvoker& invoker);

    // Pages requested per address at most; 0: only the run's own limit.
    int MaxPages() const { return maxPages_; }

private:
    TSearchWebVideoToday(const QStringList& browseAddresses, int searchSerial, int maxPages, SearchHandlers handlers,
                         UiInvoker& invoker);
    void Search() override;
    void RunAddress(const QString& browseAddress);

    const QStringList browseAddresses_;
    const int maxPages_;
    const QString watchHost_;
};
