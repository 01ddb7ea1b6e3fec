#pragma once
#include "core/search/VideoSearchResult.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Cutting search and browse result pages into records. Pages are outside
// input: every function runs in time linear in the page size, and a page on
// which the pattern engine gives up (its match limit) yields no records.
// Safe to call from any thread.

// The body as text (UTF-8; invalid bytes become U+FFFD, NULs stay) with
// every HTML comment removed; nothing when the engine gave up.
std::optional<QString> SearchPageText(const QByteArray& body);

// The result blocks of a YouTube search or browse page, each with its watch
// page address on watchHost when it has an identifier.
TVideoSearchResults ParseYouTubePage(const QString& text, const QString& watchHost);
// At most the first kYahooRecordsPerPage result blocks of a Yahoo page, with
// the backslashes the page writes before slashes removed from addresses.
TVideoSearchResults ParseYahooPage(const QString& text);
constexpr int kYahooRecordsPerPage = 20;

// The sites' "nothing (more) found" texts, in any letter case. A page on
// which the engine gives up counts as such a page.
bool YouTubeReportsNoResults(const QString& text);
bool YahooReportsNoResults(const QString& text);

// "http://" + host + "/watch?v=" + vid.
QString YouTubeWatchAddress(const QString& host, const QString& vid);
