#pragma once
#include <QString>

class HttpClient;

// Turns what the user gave for a download (a YouTube, Google Video or Yahoo
// Video page address, a piece of embed code from such a page, or a direct
// file address) into the address of the video file. Runs on the caller's
// thread; every page fetch is registered as an active fetch, so Skip aborts
// it. Empty when nothing was found; any failure gives an empty text. A
// result that is not an "http://" address is returned as it is.
// The client is the caller's (the runner's: not following redirections,
// carrying the session's cookies); some pages are read with a fresh client.
QString ResolveVideoAddress(HttpClient* client, const QString& address);

// The get_video address of a YouTube watch page, from the "t" and
// "video_id" values in the page; empty when either is missing. Without a
// client a fresh one reads the page.
QString YouTubeFileAddress(HttpClient* client, const QString& watchAddress);

// The stream address that Yahoo's playlist service gives for a query
// ("node_id=" + identifier), following "next playlist" links a bounded
// number of times; empty when there is none.
QString YahooPlaylistAddress(const QString& query);
