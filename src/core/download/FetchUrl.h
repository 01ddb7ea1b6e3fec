#pragma once
#include "core/download/HttpClient.h"

#include <QString>

// Request values FetchUrl puts on every client it uses.
extern const char* const kFetchUserAgent;
extern const char* const kFetchContentType;
extern const char* const kFetchAcceptLanguage;

// The application's one plain HTTP GET, on the caller's thread. Only
// "http://" addresses (in any letter case) are fetched; anything else fails
// without a request. Without a client a fresh one that follows redirections
// is used. The fixed request values above are set on the client; its other
// settings stay as the caller made them. With registerActive the client is
// on the active fetch list while it runs, so AbortActiveFetches fails it.
//
// When the GET fails with a Location header (e.g. a redirection the client
// does not follow), the body is cleared and the Location is fetched with a
// new client of the same redirection mode, time limits and transfer
// notifications (so progress still reaches the caller), at most a few times
// in a row.
// A disconnected client's Location is not followed.
// True when the whole body went into the sink; otherwise failure (when
// given) receives why the last request failed, for log lines.
bool FetchUrl(HttpClient* client, const QString& address, HttpSink& body, bool registerActive,
              QString* failure = nullptr);
