#pragma once
#include <QString>

// Addresses of the video-sharing site's account pages. The main host is the
// video site's host (YouTubeHost); the upload host is a setting of its own.
QString UploadHost(); // "upload.youtube.com"
// "http://" + main host + path.
QString AccountSiteAddress(const QString& path);
// "http://" + upload host + path.
QString UploadSiteAddress(const QString& path);

// Where the site returns after the information form (the newest videos
// first), encoded as a form value.
extern const char* const kVideoListReturn;
// The account's video list page, every video on one page.
QString VideoListAddress();
// The information (edit) page of one video.
QString VideoEditAddress(const QString& videoId);
