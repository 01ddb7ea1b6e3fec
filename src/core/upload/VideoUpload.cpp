/*
 * Uploads a video file and saves its information on the site. UploadVideo reads the upload page
 * for its upload_key and form XSRF token, then posts the file as multipart to the upload host. On
 * a 303 with a Location, it takes the new video id from that Location and reads a fresh token from
 * the video's edit page. It then calls SaveVideoInfo on a second client sharing the cookies.
 * SaveVideoInfo builds the edit form body in a fixed field order and succeeds only on status 200.
 */
#include "core/upload/WebSession.h"

#include "core/upload/AccountSite.h"
#include "core/upload/SessionPost.h"

#include <QFileInfo>

namespace {
const char* const kUploadPage = "/my_videos_upload";
const char* const kDefaultEditPath = "/my_videos_edit2";
const char* const kXsrfPattern = R"(\s*gXSRF_token\s*=\s*'(.+?)'\s*;)";
// The page's second gXSRF token is the one its forms post.
constexpr int kFormXsrfIndex = 1;
constexpr int kSeeOther = 303;

// The token goes into bodies unencoded, so its '=' signs are encoded here by hand: "ab=" becomes
// "ab%3D".
QString FormXsrfToken(const HttpClient& client, const QString& address)
{
    return ReadPageToken(client, address, kXsrfPattern, kFormXsrfIndex).replace("=", "%3D");
}

// An empty setting takes the default edit path. A value starting with '/' is a path on the account
// site, and anything else is used as a full address.
QString EditAddress(const QString& configured)
{
    if (configured.isEmpty())
        return AccountSiteAddress(kDefaultEditPath);
    return configured.startsWith('/') ? AccountSiteAddress(configured) : configured;
}
} // namespace

bool UploadVideo(HttpClient& client, const RYoutubeUploadParameter& params)
{
    // A copy is needed because the upload key, token and video id are filled in before the
    // information save.
    RYoutubeUploadParameter p = params;
    const QString uploadPage = AccountSiteAddress(kUploadPage);
    const QString uploadKey = ReadPageToken(client, uploadPage, R"re("upload_key"\s*value\s*=\s*"(.*?)")re", 0);
    // When no upload key is found, nothing is posted.
    if (uploadKey.isEmpty())
        return false;
    p.UploadKey = uploadKey;
    p.SessionToken = FormXsrfToken(client, uploadPage);

    // PreparePost turns redirect following off, which keeps the 303 and its Location readable
    // below.
    PreparePost(client, kMultipartType, SendLanguage::No);
    const QList<FormPart> parts = {
        FormPart::Field("upload_key", RawValue(p.UploadKey)),
        FormPart::Field("action_postvideo", "1"),
        // The site takes every upload as Flash video, whatever the file is.
        FormPart::File("field_uploadfile", p.VideoFile, QFileInfo(p.VideoFile).fileName(), "video/x-flv"),
    };
    MemorySink answer;
    client.PostMultipart(UploadSiteAddress("/my_videos_post_json"), parts, answer);
    // Only 303 counts as a completed upload; any other status, 0 included, fails.
    if (client.ResponseCode() != kSeeOther)
        return false;
    const QString location = client.ResponseLocation();
    // A 303 without a Location still counts as success; only the information save is skipped.
    if (location.isEmpty())
        return true;

    static const QRegularExpression videoId = SitePattern(R"(video_id\s*=\s*(.*?)[&])");
    // When no id is found, VideoId keeps the caller's value, and the token is read from that
    // video's edit page.
    if (const QRegularExpressionMatch match = videoId.match(location); match.hasMatch())
        p.VideoId = match.captured(1);
    p.SessionToken = FormXsrfToken(client, VideoEditAddress(p.VideoId));
    // The information is a courtesy: the upload stands whatever its result.
    HttpClient infoClient(client.Cookies());
    SaveVideoInfo(infoClient, p);
    return true;
}

bool SaveVideoInfo(HttpClient& client, const RYoutubeUploadParameter& params)
{
    const RYoutubeUploadParameter& p = params;
    PreparePost(client, kPlainFormType, SendLanguage::No);
    // Fields are appended in the site's order. Typed text goes through FormValue, and codes, ids
    // and the token go through RawValue unencoded.
    QByteArray body = "ns=1&next=" + QByteArray(kVideoListReturn) + "&video_id=" + RawValue(p.VideoId);
    const auto add = [&body](const char* name, const QByteArray& value) { body += '&' + QByteArray(name) + '=' + value; };
    add("action_videosave", "1");
    add("ignore_broadcast_settings", "0");
    add("field_myvideo_title", FormValue(p.Title));
    add("field_myvideo_descr", FormValue(p.Description));
    add("field_myvideo_keywords", FormValue(p.Keywords));
    add("field_myvideo_categories", RawValue(p.Category));
    add("field_current_still_id", RawValue(p.CurrentStillId));
    add("field_still_id", RawValue(p.StillId));
    add("field_privacy", RawValue(p.Privacy));
    add("allow_comments", RawValue(p.AllowComments));
    add("allow_comment_ratings", RawValue(p.AllowCommentRatings));
    add("allow_responses", RawValue(p.AllowResponses));
    add("allow_ratings", RawValue(p.AllowRatings));
    add("allow_embedding", RawValue(p.AllowEmbedding));
    add("allow_syndication", RawValue(p.AllowSyndication));
    add("field_date_yr", RawValue(p.DateYear));
    add("field_date_mon", RawValue(p.DateMonth));
    add("field_date_day", RawValue(p.DateDay));
    add("location", {});
    add("session_token", RawValue(p.SessionToken));
    // Only 200 counts as saved. Because redirect following is off, a redirecting answer also
    // fails.
    return PostForm(client, EditAddress(p.EditAddress), body) == 200;
}
