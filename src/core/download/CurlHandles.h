#pragma once
#include <curl/curl.h>

#include <memory>

// Owners of libcurl handles: each releases its handle with the matching
// libcurl call when it goes out of scope.
struct CurlEasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct CurlShareDeleter {
    void operator()(CURLSH* handle) const { curl_share_cleanup(handle); }
};
struct CurlSlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct CurlMimeDeleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};

using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;
using CurlShare = std::unique_ptr<CURLSH, CurlShareDeleter>;
using CurlSlist = std::unique_ptr<curl_slist, CurlSlistDeleter>;
using CurlMime = std::unique_ptr<curl_mime, CurlMimeDeleter>;

// Appends a line to a list; false when libcurl could not allocate (the list
// is then left as it was).
bool AppendToSlist(CurlSlist& list, const char* line);

// Initialises libcurl once per process before the first handle is made;
// false when that failed (no handle can be used then).
bool EnsureCurlInitialised();
