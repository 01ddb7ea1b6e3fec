/*
 * Builds plain-HTTP addresses for the site's account pages from the configured main and upload
 * hosts.
 */
#include "core/upload/AccountSite.h"

#include "core/app/SiteHosts.h"
#include "core/download/VideoSites.h"

QString UploadHost()
{
    return SiteHost("YouTubeUpload", "upload.youtube.com");
}

QString AccountSiteAddress(const QString& path)
{
    return "http://" + YouTubeHost() + path;
}

QString UploadSiteAddress(const QString& path)
{
    return "http://" + UploadHost() + path;
}

// Percent-encoded so that, placed after "&next=" in the edit address, its own query characters
// stay inside that one value.
const char* const kVideoListReturn = "%2Fmy_videos2%3Fpi%3D0%26ps%3D20%26sf%3Dadded%26sa%3D0%26sq%3D%26dm%3D1";

QString VideoListAddress()
{
    return AccountSiteAddress("/my_videos?pi=1&ps=1000");
}

QString VideoEditAddress(const QString& videoId)
{
    return AccountSiteAddress("/my_videos_edit2?ns=1&video_id=" + videoId + "&next=" + kVideoListReturn);
}
