#pragma once
#include "core/search/SearchThread.h"

// Most pages a keyword search delivers.
constexpr int kMaxKeywordSearchPages = 50;

// What sets one search engine's pages apart. Worker thread.
struct KeywordSearchEngine {
    std::function<QString(int page)> PageAddress; // page from 1
    std::function<bool(const QString& text)> ReportsNoResults;
    std::function<TVideoSearchResults(const QString& text)> ParsePage;
};

// A keyword search: pages 1, 2, ... of one engine's results, until the
// engine reports no results, a page has no records or repeats the previous
// page's first video, a fetch fails, kMaxKeywordSearchPages pages were
// delivered, or a stop is asked for.
class TKeywordSearch : public TSearchThread {
protected:
    TKeywordSearch(KeywordSearchEngine engine, int searchSerial, SearchHandlers handlers, UiInvoker& invoker);

private:
    void Search() override;

    const KeywordSearchEngine engine_;
};

// Keyword search on YouTube.
class TSearchWebVideo final : public TKeywordSearch {
public:
    // UI thread (reads the host setting): creates and starts the search. The
    // keyword is already encoded (EncodeKeyword).
    [[nodiscard]] static SearchThreadPtr<TSearchWebVideo> Start(const QString& encodedKeyword, bool safeSearch,
                                                                int searchSerial, SearchHandlers handlers,
                                                                UiInvoker& invoker);

private:
    using TKeywordSearch::TKeywordSearch;
};

// Keyword search on the Yahoo video search.
class TSearchYahooVideo final : public TKeywordSearch {
public:
    // As TSearchWebVideo::Start.
    [[nodiscard]] static SearchThreadPtr<TSearchYahooVideo> Start(const QString& encodedKeyword, bool safeSearch,
                                                                  int searchSerial, SearchHandlers handlers,
                                                                  UiInvoker& invoker);

private:
    using TKeywordSearch::TKeywordSearch;
};
