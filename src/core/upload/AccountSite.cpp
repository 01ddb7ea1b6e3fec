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
