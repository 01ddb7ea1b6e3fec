/*
 * Domains are lower-cased because callers search lower-cased addresses for them. Hosts are
 * returned as set, for building request addresses.
 */
#include "core/download/VideoSites.h"

#include "core/app/SiteHosts.h"

QString YouTubeDomain()
{
    return SiteHost("YouTubeDomain", "youtube.com").toLower();
}

QString YouTubeHost()
{
    return SiteHost("YouTube", "www.youtube.com");
}

QString GoogleDomain()
{
    return SiteHost("GoogleDomain", "google.com").toLower();
}

QString YahooDomain()
{
    return SiteHost("YahooDomain", "yahoo.com").toLower();
}

QString YahooPlaylistHost()
{
    return SiteHost("YahooPlaylist", "cosmos.bcst.yahoo.com");
}
