#pragma once
#include <QString>

// Domains and hosts of the video sites that addresses are resolved on. Each
// is a setting (see SiteHost) whose default is the site's historical name.
// Domains are lower case with their top-level part.
QString YouTubeDomain();     // "youtube.com"
QString YouTubeHost();       // watch pages and get_video: "www.youtube.com"
QString GoogleDomain();      // "google.com"
QString YahooDomain();       // "yahoo.com"
QString YahooPlaylistHost(); // the playlist service: "cosmos.bcst.yahoo.com"
