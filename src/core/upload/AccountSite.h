#pragma once
#include <QString>

// Addresses of the video-sharing site's account pages. The main host is the
// video site's host (YouTubeHost); the upload host is a setting of its own.
QString UploadHost(); // "upload.youtube.com"
// "http://" + main host + path.
QString AccountSiteAddress(const QString& path);
// "http://" + upload host + path.
QString UploadSiteAddress(const QString& path);
