/*
 * Fakes an account web site on top of a FakeSite: the constructor routes each page and form to a
 * member of one State, and every handler and public accessor locks that state's mutex before
 * touching it. A session runs in order: sign-in sets LOGIN_INFO, the upload page issues a key the
 * upload must return, the edit page issues a token the save must return, and the list and account
 * pages issue the delete and password tokens. Each form must carry exactly the expected fields in
 * the expected order, and a failed check answers with an error and is kept in rejections for tests
 * to read.
 */
#include "support/FakeAccountSite.h"

#include "core/download/VideoSites.h"
#include "core/upload/AccountSecrets.h"
#include "core/upload/AccountSite.h"

#include <httplib.h>

#include <QUrl>

#include <mutex>

// Splits on '&' and keeps fields in their order, duplicates included, skipping empty pairs. '+'
// becomes a space before percent-decoding, so an encoded %2B stays a plus. A pair without '=' gets
// a null value: "a=1+2&b" gives (a, "1 2") and (b, null).
FormFields ParseFormFields(const QByteArray& body)
{
    FormFields fields;
    for (const QByteArray& pair : body.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype equals = pair.indexOf('=');
        const auto decode = [](QByteArray text) {
            return QString::fromUtf8(QByteArray::fromPercentEncoding(text.replace('+', ' ')));
        };
        fields.append({decode(pair.left(equals < 0 ? pair.size() : equals)),
                       equals < 0 ? QString() : decode(pair.mid(equals + 1))});
    }
    return fields;
}

QStringList FormFieldNames(const FormFields& fields)
{
    QStringList names;
    for (const auto& field : fields)
        names.append(field.first);
    return names;
}

// The first field with that name wins; a missing name gives an empty string.
QString FormFieldValue(const FormFields& fields, const QString& name)
{
    for (const auto& [key, value] : fields)
        if (key == name)
            return value;
    return {};
}

namespace {
// The exact next address that both the edit page request and the saved form must carry.
const QString kListNext = "/my_videos2?pi=0&ps=20&sf=added&sa=0&sq=&dm=1";
// Field lists each form must match exactly, in this order; CheckOrder rejects any reordering,
// extra field or missing field.
const QStringList kSignInFields = {"current_form", "next", "username", "password", "action_login", "session_token"};
const QStringList kBirthDateFields = {"next_url", "action_confirm", "session_token"};
const QStringList kUploadParts = {"upload_key", "action_postvideo", "field_uploadfile"};
const QStringList kInfoFields = {
    "ns", "next", "video_id", "action_videosave", "ignore_broadcast_settings", "field_myvideo_title",
    "field_myvideo_descr", "field_myvideo_keywords", "field_myvideo_categories", "field_current_still_id",
    "field_still_id", "field_privacy", "allow_comments", "allow_comment_ratings", "allow_responses",
    "allow_ratings", "allow_embedding", "allow_syndication", "field_date_yr", "field_date_mon", "field_date_day",
    "location", "session_token"};
const QStringList kDeleteFields = {"action_delete_videos", "v", "session_token"};
const QStringList kPasswordFields = {"session_token", "username", "password_old", "password_1", "password_2"};

// Matches on the name plus '=', so a longer cookie name is not taken: in "A=1; LOGIN_INFOX=2;
// LOGIN_INFO=s3" only s3 is returned.
QString CookieValue(const RecordedRequest& request, const QString& name)
{
    for (const QString& cookie : request.Header("Cookie").split(';')) {
        const QString trimmed = cookie.trimmed();
        if (trimmed.startsWith(name + "="))
            return trimmed.mid(name.size() + 1);
    }
    return {};
}

void Answer(httplib::Response& response, int status, const QString& body)
{
    response.status = status;
    response.set_content(body.toStdString(), "text/html; charset=utf-8");
}

void SetCookie(httplib::Response& response, const QString& name, const QString& value)
{
    // For the whole domain, so the upload host sees the session too.
    response.set_header("Set-Cookie",
                        (name + "=" + value + "; Domain=." + YouTubeDomain() + "; Path=/").toStdString());
}

// An empty location leaves the 303 without a Location header, which one of the upload answers
// uses.
void SeeOther(httplib::Response& response, const QString& location)
{
    response.status = 303;
    if (!location.isEmpty())
        response.set_header("Location", location.toStdString());
}

// Each token becomes its own assignment to one variable name, in list order; XsrfTokens decides
// which position holds the form's token.
QString XsrfScript(const QStringList& tokens)
{
    QString script = "<script type=\"text/javascript\">\n";
    for (const QString& token : tokens)
        script += "  var gXSRF_token = '" + token + "';\n";
    return script + "</script>\n";
}
} // namespace

// All mutable site data, reached only with the mutex held, through the route handlers and the
// public accessors.
struct FakeAccountSite::State {
    mutable std::mutex mutex;
    QMap<QString, QString> passwords;     // user -> password
    QMap<QString, QString> sessions;      // LOGIN_INFO value -> user
    QMap<QString, QString> uploadKeys;    // key -> user, until used
    QMap<QString, QString> editTokens;    // token -> video id
    QMap<QString, QString> deleteTokens;  // token -> user
    QMap<QString, QString> accountTokens; // token -> user
    // Every account's videos in insertion order; list pages and FindVideo follow this order.
    QList<Video> videos;
    // The reason for each rejected request, in order, for tests to check.
    QStringList rejections;
    UploadAnswer uploadAnswer = UploadAnswer::SeeOtherWithVideoId;
    // xsrfTokenCount sets how many tokens XsrfTokens writes. serial numbers every token and every
    // uploaded video id, so none repeat.
    int xsrfTokenCount = 2;
    int serial = 0;

    // One counter serves all stems: with serial at 3, NextToken("key") gives "key4" followed by
    // the fixed suffix.
    QString NextToken(const QString& stem) { return QString("%1%2Xy-_Q==").arg(stem).arg(++serial); }

    // Answers 400 with the reason and keeps it; returns false.
    bool Reject(httplib::Response& response, const QString& reason, int status = 400)
    {
        rejections.append(reason);
        Answer(response, status, reason);
        return false;
    }

    // The signed-in user, or empty after rejecting the request.
    QString SessionUser(const RecordedRequest& request, httplib::Response& response)
    {
        // A missing or unknown LOGIN_INFO finds no session and so gives an empty user.
        const QString user = sessions.value(CookieValue(request, "LOGIN_INFO"));
        if (user.isEmpty())
            Reject(response, request.Target + ": no session", 403);
        return user;
    }

    bool CheckOrder(const QStringList& sent, const QStringList& expected, const RecordedRequest& request,
                    httplib::Response& response)
    {
        // Joining with || to Reject, which returns false, lets a mismatch both answer the request
        // and make the check fail.
        return sent == expected
            || Reject(response, request.Path + ": fields " + sent.join(',') + " instead of " + expected.join(','));
    }

    // Only the owner's video is found, so the edit page and the save treat another user's video as
    // unknown.
    Video* FindOwned(const QString& id, const QString& owner)
    {
        for (Video& video : videos)
            if (video.Id == id && video.Owner == owner)
                return &video;
        return nullptr;
    }

    QStringList XsrfTokens(const QString& formToken)
    {
        QStringList tokens;
        // The form's token goes at index 1 and fresh page tokens fill the rest. With the default
        // count 2 the script holds a page token, then the form token. With count 1 the form token
        // is left out, and with 0 the script is empty.
        for (int i = 0; i < xsrfTokenCount; ++i)
            tokens.append(i == 1 ? formToken : NextToken("pageTok"));
        return tokens;
    }

    void SignIn(const RecordedRequest& request, httplib::Response& response)
    {
        const FormFields form = ParseFormFields(request.Body);
        // Every visitor gets a cookie; only a signed-in one gets LOGIN_INFO.
        SetCookie(response, "VISITOR_INFO1_LIVE", NextToken("visitor"));
        if (!CheckOrder(FormFieldNames(form), kSignInFields, request, response))
            return;
        const QString user = FormFieldValue(form, "username");
        // Wrong credentials are not a rejection: the login form comes back with 200 and nothing is
        // recorded.
        if (FormFieldValue(form, "current_form") != "loginForm" || !passwords.contains(user)
            || passwords.value(user) != FormFieldValue(form, "password")) {
            Answer(response, 200, "<html><body><form id=\"loginForm\">Your login was not recognized.</form></body></html>");
            return;
        }
        // Each successful sign-in opens a new session, and earlier sessions stay valid.
        const QString session = NextToken("session");
        sessions.insert(session, user);
        SetCookie(response, "LOGIN_INFO", session);
        SeeOther(response, AccountSiteAddress("/index"));
    }

    // Serves the raw HTTP server, so it writes the whole response itself, closing the connection,
    // instead of filling an httplib response.
    QByteArray ConfirmBirthDate(const RawHttpServer::Request& request)
    {
        const auto reject = [this](const QString& reason) {
            rejections.append("verify_age: " + reason);
            return QByteArray("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        };
        RecordedRequest head;
        // A RecordedRequest that carries just the Cookie header lets CookieValue be reused here.
        head.Headers.append({"Cookie", QString::fromUtf8(request.Header("Cookie"))});
        if (!sessions.contains(CookieValue(head, "LOGIN_INFO")))
            return reject("no session");
        const FormFields form = ParseFormFields(request.Body);
        if (FormFieldNames(form) != kBirthDateFields)
            return reject("fields " + FormFieldNames(form).join(','));
        const QString next = FormFieldValue(form, "next_url");
        // The request line must start with the target holding the decoded next_url followed by a
        // space. Any extra query parameter, or a next_url that differs from the form's, fails.
        if (!request.Head.startsWith("POST /verify_age?next_url=" + next.toUtf8() + " ")
            || FormFieldValue(form, "action_confirm") != "Confirm Birth Date"
            || FormFieldValue(form, "session_token") != BirthDateSessionToken())
            return reject("wrong values");
        // On success the adult cookie covers the whole domain as SetCookie does, and the client is
        // sent on to next_url on the site.
        return "HTTP/1.1 303 See Other\r\nSet-Cookie: IS_ADULT=" + NextToken("adult").toUtf8() + "; Domain=."
            + YouTubeDomain().toUtf8() + "; Path=/\r\nLocation: " + AccountSiteAddress(next).toUtf8()
            + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }

    void UploadPage(const RecordedRequest& request, httplib::Response& response)
    {
        const QString user = sessions.value(CookieValue(request, "LOGIN_INFO"));
        if (user.isEmpty()) {
            // Without a session the page redirects to the login page that the constructor
            // registers as static content.
            response.status = 302;
            response.set_header("Location", AccountSiteAddress("/login?next=/my_videos_upload").toStdString());
            return;
        }
        // A new key is issued on each visit and stays valid until one upload uses it.
        const QString key = NextToken("key");
        uploadKeys.insert(key, user);
        // The commented-out field holds a value never issued, so a client that took it instead of
        // the live field would be rejected by Upload.
        Answer(response, 200,
               "<html><head>" + XsrfScript(XsrfTokens(NextToken("uploadTok")))
                   + "</head><body>\n<!-- <input type=\"hidden\" name=\"upload_key\" value=\"retired\"> -->\n"
                     "<form method=\"post\" enctype=\"multipart/form-data\">\n"
                     "<input type=\"hidden\" name=\"upload_key\" value=\"" + key + "\">\n"
                     "<input type=\"file\" name=\"field_uploadfile\">\n</form></body></html>");
    }

    void Upload(const RecordedRequest& request, httplib::Response& response)
    {
        const QString user = SessionUser(request, response);
        if (user.isEmpty())
            return;
        QStringList names;
        for (const RecordedPart& part : request.Parts)
            names.append(part.Name);
        if (!CheckOrder(names, kUploadParts, request, response))
            return;
        // Indexing by position relies on CheckOrder having just proved there are exactly these
        // three parts.
        const QString key = QString::fromUtf8(request.Parts[0].Content);
        // The key must have been issued to this same user, the action part must be "1" and the
        // file part must have a file name.
        if (uploadKeys.value(key) != user || request.Parts[1].Content != "1" || request.Parts[2].FileName.isEmpty())
            return void(Reject(response, "upload: wrong key or parts"));
        // The key is removed once used, so a second upload with the same key is rejected.
        uploadKeys.remove(key);
        const RecordedPart& file = request.Parts[2];
        // Shares serial with the tokens: after tokens up to number 5, the video becomes "up6Vid".
        const QString id = QString("up%1Vid").arg(++serial);
        Video video;
        video.Id = id;
        video.Owner = user;
        video.FileName = file.FileName;
        // The title starts as the file name until the information form saves one.
        video.Title = file.FileName;
        video.ContentType = file.ContentType;
        video.Content = file.Content;
        videos.append(video);
        // The answer variant lets tests check how the client finds the new video id: in the query,
        // last in the query, or not at all.
        switch (uploadAnswer) {
        case UploadAnswer::SeeOtherWithVideoId:
            return SeeOther(response, AccountSiteAddress("/my_videos_upload_done?video_id=" + id + "&ns=1"));
        case UploadAnswer::SeeOtherWithVideoIdLast:
            return SeeOther(response, AccountSiteAddress("/my_videos_upload_done?ns=1&video_id=" + id));
        case UploadAnswer::SeeOtherWithoutLocation:
            return SeeOther(response, QString());
        case UploadAnswer::OkWithoutRedirect:
            return Answer(response, 200, "{\"status\": \"ok\"}");
        }
    }

    void InformationPage(const RecordedRequest& request, httplib::Response& response)
    {
        const QString user = SessionUser(request, response);
        if (user.isEmpty())
            return;
        const QString id = request.QueryValue("video_id");
        const Video* video = FindOwned(id, user);
        // The page needs ns=1, the exact list address in next and a video the user owns; any miss
        // answers 404.
        if (request.QueryValue("ns") != "1" || request.QueryValue("next") != kListNext || !video)
            return void(Reject(response, "my_videos_edit2 page: unknown video " + id, 404));
        // Edit tokens map to a video id and are never removed, so one token may save that video
        // repeatedly but no other video.
        const QString token = NextToken("editTok");
        editTokens.insert(token, id);
        Answer(response, 200, QString::fromUtf8(FakeAccountSite::InformationPage(*video, XsrfTokens(token))));
    }

    void SaveInformation(const RecordedRequest& request, httplib::Response& response)
    {
        const QString user = SessionUser(request, response);
        if (user.isEmpty())
            return;
        const FormFields form = ParseFormFields(request.Body);
        if (!CheckOrder(FormFieldNames(form), kInfoFields, request, response))
            return;
        const QString id = FormFieldValue(form, "video_id");
        Video* video = FindOwned(id, user);
        // The token must have been issued for this very video id, not just for this user.
        if (!video || editTokens.value(FormFieldValue(form, "session_token")) != id
            || FormFieldValue(form, "next") != kListNext)
            return void(Reject(response, "my_videos_edit2: wrong video or token"));
        // Besides the fields copied out below, the whole form is kept in order, so tests can check
        // every value sent.
        video->SavedInfo = form;
        video->Title = FormFieldValue(form, "field_myvideo_title");
        video->Description = FormFieldValue(form, "field_myvideo_descr");
        video->Keywords = FormFieldValue(form, "field_myvideo_keywords");
        video->Category = FormFieldValue(form, "field_myvideo_categories");
        video->Privacy = FormFieldValue(form, "field_privacy");
        Answer(response, 200, "<html><body>Your video has been updated.</body></html>");
    }

    void VideoList(const RecordedRequest& request, httplib::Response& response)
    {
        const QString user = SessionUser(request, response);
        if (user.isEmpty())
            return;
        // A fresh delete token is made for each list page, bound to the user rather than to
        // particular videos.
        const QString token = NextToken("deleteTok");
        deleteTokens.insert(token, user);
        // The list holds only the user's own videos, in insertion order.
        QList<Video> owned;
        for (const Video& video : videos)
            if (video.Owner == user)
                owned.append(video);
        Answer(response, 200, QString::fromUtf8(VideoListPage(owned, token)));
    }

    void Delete(const RecordedRequest& request, httplib::Response& response)
    {
        const QString user = SessionUser(request, response);
        if (user.isEmpty())
            return;
        const FormFields form = ParseFormFields(request.Body);
        if (!CheckOrder(FormFieldNames(form), kDeleteFields, request, response))
            return;
        if (deleteTokens.value(FormFieldValue(form, "session_token")) != user)
            return void(Reject(response, "video_ajax: wrong token"));
        int deleted = 0;
        // v holds comma-separated ids, and each counts only if the user owns it, so unknown or
        // foreign ids add zero: "a,b" with only a owned answers {"deleted": 1}.
        for (const QString& id : FormFieldValue(form, "v").split(','))
            deleted += int(videos.removeIf([&](const Video& video) { return video.Id == id && video.Owner == user; }));
        Answer(response, 200, QString("{\"deleted\": %1}").arg(deleted));
    }

    void AccountPage(const RecordedRequest& request, httplib::Response& response)
    {
        const QString user = SessionUser(request, response);
        if (user.isEmpty())
            return;
        // The token is bound to the user, and ChangePassword checks it.
        const QString token = NextToken("accountTok");
        accountTokens.insert(token, user);
        Answer(response, 200, "<html><body><form method=\"post\" action=\"/account_manage?action_change_password=true\">"
                   "<input type=\"hidden\" name=\"session_token\" value=\"" + token + "\">"
                   "<input type=\"password\" name=\"password_old\"></form></body></html>");
    }

    void ChangePassword(const RecordedRequest& request, httplib::Response& response)
    {
        const QString user = SessionUser(request, response);
        if (user.isEmpty())
            return;
        const FormFields form = ParseFormFields(request.Body);
        if (!CheckOrder(FormFieldNames(form), kPasswordFields, request, response))
            return;
        const QString newPassword = FormFieldValue(form, "password_1");
        // Besides the token and user, the old password must match and the two new copies must
        // agree and not be empty; otherwise the password stays.
        if (accountTokens.value(FormFieldValue(form, "session_token")) != user
            || FormFieldValue(form, "username") != user || FormFieldValue(form, "password_old") != passwords.value(user)
            || newPassword.isEmpty() || newPassword != FormFieldValue(form, "password_2"))
            return void(Reject(response, "account_manage: password not changed"));
        passwords.insert(user, newPassword);
        Answer(response, 200, "<html><body>Your password has been changed.</body></html>");
    }
};

// Each route captures its own reference to the state and the member to call, and holds the mutex
// for the whole call, so no two handlers touch the state at once.
FakeAccountSite::FakeAccountSite(FakeSite& site) : state_(std::make_shared<State>())
{
    using Member = void (State::*)(const RecordedRequest&, httplib::Response&);
    const auto route = [&](const QString& method, const QString& host, const QString& target, Member member) {
        // anchoredPattern makes the target match in full, so the list route /my_videos(\?.*)? does
        // not also catch /my_videos_upload.
        site.Route(method, host, QRegularExpression(QRegularExpression::anchoredPattern(target)),
                   [state = state_, member](const RecordedRequest& request, httplib::Response& response) {
                       std::lock_guard lock(state->mutex);
                       (state.get()->*member)(request, response);
                   });
    };
    const QString main = YouTubeHost();
    route("POST", main, R"(/signup\?next=/)", &State::SignIn);
    route("GET", main, R"(/my_videos_upload)", &State::UploadPage);
    route("POST", UploadHost(), R"(/my_videos_post_json)", &State::Upload);
    route("GET", main, R"(/my_videos_edit2\?.*)", &State::InformationPage);
    route("POST", main, R"(/my_videos_edit2)", &State::SaveInformation);
    route("GET", main, R"(/my_videos(\?.*)?)", &State::VideoList);
    route("POST", main, R"(/video_ajax)", &State::Delete);
    route("GET", main, R"(/account_manage)", &State::AccountPage);
    route("POST", main, R"(/account_manage\?action_change_password=true)", &State::ChangePassword);
    // Thumbnails are served outside the state and its lock, because the picture depends only on
    // the id in the path.
    site.Route("GET", {}, QRegularExpression(R"(^/vi/([^/]+)/default\.jpg$)"),
               [](const RecordedRequest& request, httplib::Response& response) {
                   // Splitting "/vi/ID/default.jpg" on '/' puts ID in section 2.
                   const QString id = request.Path.section('/', 2, 2);
                   response.set_content(ThumbnailPicture(id).toStdString(), "image/jpeg");
               });
    // The static login page that UploadPage redirects to without a session; its form points at the
    // sign-in route.
    site.Page(main, "/login?next=/my_videos_upload",
              "<html><body><form id=\"loginForm\" action=\"/signup?next=/\"></form></body></html>");
}

void FakeAccountSite::AddUser(const QString& name, const QString& password)
{
    std::lock_guard lock(state_->mutex);
    state_->passwords.insert(name, password);
}

QString FakeAccountSite::PasswordOf(const QString& name) const
{
    std::lock_guard lock(state_->mutex);
    return state_->passwords.value(name);
}

// Stores a video with only an id, an owner and a file name made from the id; title and other
// fields stay empty.
void FakeAccountSite::AddVideo(const QString& owner, const QString& id)
{
    Video video;
    video.Id = id;
    video.Owner = owner;
    video.FileName = id + ".flv";
    video.ContentType = "video/x-flv";
    AddVideo(video);
}

void FakeAccountSite::AddVideo(const Video& video)
{
    std::lock_guard lock(state_->mutex);
    state_->videos.append(video);
}

// Its path has the shape the thumbnail route matches.
QString FakeAccountSite::ThumbnailAddress(const QString& id)
{
    return "http://i.ytimg.com/vi/" + id + "/default.jpg";
}

QByteArray FakeAccountSite::ThumbnailPicture(const QString& id)
{
    // A 24-bit BMP, bottom-up rows padded to 4 bytes: a vertical gradient
    // of a colour made from the id, so thumbnails tell videos apart.
    constexpr int kWidth = 120;
    constexpr int kHeight = 90;
    // The low three bytes of the id's hash give red, green and blue.
    const uint hash = qHash(id);
    const int red = int(hash & 0xff), green = int((hash >> 8) & 0xff), blue = int((hash >> 16) & 0xff);
    // Rows round up to a multiple of 4: 120 pixels × 3 bytes = 360 is already aligned, so 90 rows
    // take 32400 bytes.
    const int rowBytes = (kWidth * 3 + 3) & ~3;
    const int pixelBytes = rowBytes * kHeight;
    QByteArray bmp;
    const auto le = [&bmp](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            bmp.append(char((value >> (8 * i)) & 0xff));
    };
    bmp.append("BM");
    // The file size is the 54 header bytes (14 file header plus 40 info header) plus the pixels,
    // 32454 here; the 54 written again marks where the pixels start.
    le(54 + pixelBytes, 4);
    le(0, 4);
    le(54, 4);
    // The info header holds its own size, the width, a positive height for bottom-up rows, one
    // plane, 24 bits, no compression, the pixel byte count, the resolution and no palette.
    le(40, 4);
    le(kWidth, 4);
    le(kHeight, 4);
    le(1, 2);
    le(24, 2);
    le(0, 4);
    le(pixelBytes, 4);
    le(2835, 4);
    le(2835, 4);
    le(0, 4);
    le(0, 4);
    for (int y = 0; y < kHeight; ++y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < kWidth; ++x) {
            // Shade rises from 40 at y=0 to 198 at y=89, plus 20 on every other 20-pixel column,
            // so it stays below 255 and each channel only darkens. For example, y=45 and x=25 give
            // 40+80+20=140.
            const int shade = 40 + 160 * y / kHeight + (x / 20 % 2) * 20;
            // Pixels are stored blue, green, red.
            row[x * 3] = char(blue * shade / 255);
            row[x * 3 + 1] = char(green * shade / 255);
            row[x * 3 + 2] = char(red * shade / 255);
        }
        bmp.append(row);
    }
    return bmp;
}

QByteArray FakeAccountSite::VideoListPage(const QList<Video>& videos, const QString& deleteToken)
{
    // The delete token sits in a script object for the client to find, and the commented-out row
    // holds a checkbox value that names no video.
    QString page = "<html><head><script>var ajaxTokens = {\"video_ajax\": \"" + deleteToken
        + "\"};</script></head><body>\n<!-- <tr class=\"retired\"><input type=\"checkbox\" value=\"oldRow\"></tr> -->\n"
          "<table id=\"table\">\n<tbody id=\"videos\">\n"
          "<tr class=\"header\"><th>Video</th><th>Statistics</th></tr>\n";
    const auto stat = [](const QString& kind, const QString& label, const QString& value) {
        return "<div class=\"video-stat\"><span class=\"" + kind + "\">" + label + ": <strong>" + value
            + "</strong></span></div>\n";
    };
    // Statistics are made up from the 1-based position: the third video shows day 4, duration
    // "03:13" and 111 views.
    int index = 0;
    for (const Video& video : videos) {
        const QString& id = video.Id;
        ++index;
        page += "<tr id=\"vrow-" + id + "\">\n<td><input type=\"checkbox\" value=\"" + id + "\" name=\"videos\"></td>\n"
            "<td><a href=\"/watch?v=" + id + "\" class=\"video-thumb\"><img src=\"" + ThumbnailAddress(id)
            + "\" width=\"120\"></a></td>\n<td><div class=\"video-title\"><a href=\"/watch?v=" + id
            + "\" onclick=\"return pick('" + id + "');\">" + video.Title.toHtmlEscaped() + "</a></div>\n"
            "<p id=\"video-description-" + id + "\" class=\"video-description-expanded\"><span>"
            + video.Description.toHtmlEscaped() + "</span></p>\n";
        page += stat("stat-date-added", "Added", QString("May %1, 2009").arg(1 + index % 28));
        page += stat("stat-duration", "Duration", QString("0%1:%2").arg(index % 10).arg(10 + index % 50));
        page += stat("stat-views", "Views", QString::number(index * 37));
        page += "<div class=\"video-stat\"><span class=\"stat-rating\">Rating:</span> <img src=\"/img/stars.gif\" alt=\""
            + QString::number(index % 5) + ".5 stars\"></div>\n";
        page += "<div class=\"video-stat\"><span class=\"stat-comments\">Comments: <strong><a href=\"/comments?v=" + id
            + "\">" + QString::number(index % 7) + "</a></strong></span></div>\n";
        page += "<div class=\"video-stat\"><span class=\"stat-responses\">Responses: <strong><a href=\"/responses?v=" + id
            + "\">" + QString::number(index % 3) + "</a></strong></span></div>\n";
        page += stat("stat-privacy", "Broadcast", video.Privacy);
        // The raw file and messages lines appear only when set.
        if (!video.RawFile.isEmpty())
            page += stat("stat-rawfile", "Raw File", video.RawFile.toHtmlEscaped());
        if (!video.Messages.isEmpty())
            page += "<div class=\"video-messages\"><b>" + video.Messages.toHtmlEscaped() + "</b></div>\n";
        page += "</td>\n</tr>\n";
    }
    page += "</tbody>\n</table>\n</body></html>\n";
    return page.toUtf8();
}

QByteArray FakeAccountSite::InformationPage(const Video& video, const QStringList& xsrfTokens)
{
    QString page = "<html><head>" + XsrfScript(xsrfTokens) + "</head><body>\n"
        "<form name=\"videoEditForm\" method=\"post\">\n"
        "<input type=\"text\" name=\"field_myvideo_title\" maxlength=\"100\" value=\"" + video.Title.toHtmlEscaped()
        + "\">\n<textarea name=\"field_myvideo_descr\" rows=\"5\">" + video.Description.toHtmlEscaped()
        + "</textarea>\n<textarea name=\"field_myvideo_keywords\" rows=\"1\">" + video.Keywords.toHtmlEscaped()
        + "</textarea>\n<select name=\"field_myvideo_categories\">\n<option value=\"\">---</option>\n";
    // A category outside the four fixed codes is added as its own option, so a saved value still
    // shows as selected.
    QStringList codes = {"1", "2", "10", "23"};
    if (!video.Category.isEmpty() && !codes.contains(video.Category))
        codes.append(video.Category);
    for (const QString& code : codes)
        page += "<option value=\"" + code + "\"" + (code == video.Category ? " selected" : "") + ">" + code + "</option>\n";
    // The still ids are fixed: current 2, chosen 3.
    page += "</select>\n<input type=\"hidden\" name=\"field_current_still_id\" value=\"2\">\n"
            "<input type=\"hidden\" name=\"field_still_id\" value=\"3\">\n</form></body></html>\n";
    return page.toUtf8();
}

void FakeAccountSite::SetUploadAnswer(UploadAnswer answer)
{
    std::lock_guard lock(state_->mutex);
    state_->uploadAnswer = answer;
}

void FakeAccountSite::SetXsrfTokenCount(int count)
{
    std::lock_guard lock(state_->mutex);
    state_->xsrfTokenCount = count;
}

// Returns a copy taken under the lock, so tests can read it while handlers run.
QList<FakeAccountSite::Video> FakeAccountSite::Videos() const
{
    std::lock_guard lock(state_->mutex);
    return state_->videos;
}

// Returns the first video with this id, whatever its owner.
std::optional<FakeAccountSite::Video> FakeAccountSite::FindVideo(const QString& id) const
{
    std::lock_guard lock(state_->mutex);
    for (const Video& video : state_->videos)
        if (video.Id == id)
            return video;
    return std::nullopt;
}

// Takes the same lock the routed handlers take, because this path does not go through the route
// wrappers that lock.
QByteArray FakeAccountSite::AnswerBirthDate(const RawHttpServer::Request& request)
{
    std::lock_guard lock(state_->mutex);
    return state_->ConfirmBirthDate(request);
}

QStringList FakeAccountSite::Rejections() const
{
    std::lock_guard lock(state_->mutex);
    return state_->rejections;
}
