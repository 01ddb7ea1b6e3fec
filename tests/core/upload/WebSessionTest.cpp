/*
 * Runs the web session's sign-in, age confirmation, upload, delete, password change and token
 * reading against a fake account site behind a routed fake web server. A cookie store is shared
 * with the HTTP client. The fixture registers one user whose name has a space and whose password
 * needs form escaping, so request bodies show the encoding. Because the session functions mostly
 * report success only as a bool, tests inspect the requests the fake site recorded, its stored
 * videos and accounts, or the cookies.
 */
#include "core/upload/WebSession.h"

#include "core/app/IniFile.h"
#include "core/app/Log.h"
#include "core/download/VideoCodes.h"
#include "core/upload/AccountSecrets.h"
#include "core/upload/AccountSite.h"

#include "support/FakeAccountSite.h"
#include "support/FakeSite.h"
#include "support/TempEnvironment.h"
#include "support/TestBytes.h"

#include <QFile>

namespace {
// The exact User-Agent expected on the sign-in and upload requests.
const QString kBrowserAgent =
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; "
    "SV1) ; .NET CLR 1.1.4322; .NET CLR 2.0.50727)";
const QString kUser = "carol smith";
// "&", "=", "+", "%" and a non-ASCII letter all need escaping in a form body.
const QString kPassword = QString::fromUtf8("p&ss=wörd +1%");

class WebSessionTest : public TempEnvironmentTest {
protected:
    // Registered when the fixture is built, before SetUp runs, so any test can sign in.
    WebSessionTest() { account.AddUser(kUser, kPassword); }

    // On failure, the fake site's list of rejected requests is printed to show what it refused.
    void SignInOrFail() { ASSERT_TRUE(SignIn(client, kUser, kPassword)) << account.Rejections().join('\n').toStdString(); }

    QList<RecordedRequest> RequestsFor(const QString& path) const
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest& request : site.Requests())
            if (request.Path == path)
                found.append(request);
        return found;
    }

    QString VideoFile(const QByteArray& content)
    {
        const QString path = env.Root() + "holiday clip.avi";
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        return path;
    }

    FakeSite site;
    FakeAccountSite account{site};
    // Members are built in declaration order, so the site exists before the account site and the
    // routing that take it by reference, and the store exists before the client.
    FakeSiteRouting routing{site};
    std::shared_ptr<CookieStore> cookies = std::make_shared<CookieStore>();
    // The client shares the cookie store, so a later client made from the same store sees the
    // session's cookies.
    HttpClient client{cookies};
};
} // namespace

TEST_F(WebSessionTest, SignInNeedsTheRightPasswordAndStaysSignedIn)
{
    QStringList logLines;
    // Log lines are captured so they can be searched for the passwords afterwards.
    SetLogSink([&](const QString& line) { logLines.append(line); });

    // A wrong password still leaves the visitor cookie, so a sign-in has to be judged by the
    // session cookie and not by the presence of any cookie.
    EXPECT_FALSE(SignIn(client, kUser, "wrong"));
    EXPECT_TRUE(cookies->HasCookie("VISITOR_INFO1_LIVE")); // a cookie, but not the session's
    EXPECT_FALSE(cookies->HasCookie("LOGIN_INFO"));
    SignInOrFail();
    // The store already holds the session: a second sign-in succeeds.
    EXPECT_TRUE(SignIn(client, kUser, "wrong"));

    const RecordedRequest post = RequestsFor("/signup").at(1);
    EXPECT_EQ(post.Method, "POST");
    EXPECT_EQ(post.Host, "www.youtube.com");
    EXPECT_EQ(post.Target, "/signup?next=/");
    EXPECT_EQ(post.Header("User-Agent"), kBrowserAgent);
    EXPECT_EQ(post.Header("Accept-Language"), "en");
    EXPECT_EQ(post.Header("Content-Type"), "application/x-www-form-urlencoded");
    // In the form body the space in the name becomes "+", and in the password "&", "=", "+" and
    // "%" become %26, %3D, %2B and %25, while ö becomes its UTF-8 bytes %C3%B6.
    EXPECT_EQ(post.Body, "current_form=loginForm&next=%2Findex&username=carol+smith&password=p%26ss%3Dw%C3%B6rd+%2B1%25"
                         "&action_login=&session_token=");
    // Redirects are not followed, and the read timeout is 1800000 ms, which is 30 minutes.
    EXPECT_FALSE(client.FollowRedirects());
    EXPECT_EQ(client.ReadTimeout(), 1800000);

    SetLogSink({});
    // Neither password may appear in any log line or in the client's error text.
    for (const QString& line : logLines)
        EXPECT_FALSE(line.contains(kPassword) || line.contains("wrong")) << line.toStdString();
    EXPECT_FALSE(client.ErrorText().contains(kPassword));
}

TEST_F(WebSessionTest, ConfirmBirthDateSetsTheAdultCookie)
{
    SignInOrFail();
    // The age check is answered by a separate raw server that CLIPFOLIO_CONNECT_TO points
    // connections at; a second client sharing the cookie store makes the request.
    RawHttpServer birthDate([this](const RawHttpServer::Request& request) { return account.AnswerBirthDate(request); });
    qputenv("CLIPFOLIO_CONNECT_TO", birthDate.ConnectToRoute().toUtf8());
    HttpClient confirming(cookies);
    // An address without a v parameter sends no request at all and reports failure.
    EXPECT_FALSE(ConfirmBirthDate(confirming, "http://www.youtube.com/watch?feature=related"));
    EXPECT_TRUE(birthDate.Requests().isEmpty());

    EXPECT_TRUE(ConfirmBirthDate(confirming, "http://www.youtube.com/watch?v=abc_123&feature=related"))
        << account.Rejections().join('\n').toStdString();
    EXPECT_TRUE(cookies->HasCookie("is_adult"));
    ASSERT_EQ(birthDate.Requests().size(), 1);
    const RawHttpServer::Request post = birthDate.Requests().first();
    // Only the v parameter is kept in next_url; feature=related is dropped.
    EXPECT_EQ(post.Target(), "/verify_age?next_url=/watch?v=abc_123");
    EXPECT_EQ(post.Header("Accept-Language"), "en");
    QString token = BirthDateSessionToken();
    // The birth-date token is 44 characters ending in "=="; in the body its "=" signs are escaped
    // as %3D.
    ASSERT_EQ(token.size(), 44);
    ASSERT_TRUE(token.endsWith("=="));
    EXPECT_EQ(post.Body, "next_url=%2Fwatch%3Fv%3Dabc_123&action_confirm=Confirm+Birth+Date&session_token="
                             + token.replace("=", "%3D").toUtf8());
}

TEST_F(WebSessionTest, UploadArrivesWholeAndItsInformationIsSaved)
{
    SignInOrFail();
    // 3 MiB plus 7 bytes, so the file does not end on a 1 MiB boundary.
    const QByteArray content = PatternBytes(3 * 1024 * 1024 + 7);
    RYoutubeUploadParameter p = DefaultUploadParameter();
    p.VideoFile = VideoFile(content);
    // The title and description carry characters that need escaping, and a CRLF, to check that the
    // saved information comes back unchanged.
    p.Title = QString::fromUtf8("Tom & Jerry: Größe=100% + 東京");
    p.Description = "Line one\r\nLine two & more";
    p.Keywords = "cats, mice";
    p.Category = CodeByName(VideoCategoryTable, VideoCategoryTable[1].Name);
    p.Privacy = "private";
    p.AllowComments = "Friends";

    ASSERT_TRUE(UploadVideo(client, p)) << account.Rejections().join('\n').toStdString();
    EXPECT_TRUE(account.Rejections().isEmpty()) << account.Rejections().join('\n').toStdString();

    const QList<FakeAccountSite::Video> videos = account.Videos();
    ASSERT_EQ(videos.size(), 1);
    const FakeAccountSite::Video& video = videos.first();
    EXPECT_EQ(video.Content.size(), content.size());
    EXPECT_TRUE(video.Content == content);
    EXPECT_EQ(video.FileName, "holiday clip.avi");
    // The file goes with the FLV type even though its name ends in .avi.
    EXPECT_EQ(video.ContentType, "video/x-flv");

    const RecordedRequest upload = RequestsFor("/my_videos_post_json").first();
    EXPECT_EQ(upload.Host, UploadHost());
    EXPECT_EQ(upload.Header("User-Agent"), kBrowserAgent);
    EXPECT_TRUE(upload.Header("Content-Type").startsWith("multipart/form-data; boundary="));
    // The multipart body has three parts in this order, with the file last.
    ASSERT_EQ(upload.Parts.size(), 3);
    EXPECT_EQ(upload.Parts[0].Name, "upload_key");
    EXPECT_EQ(upload.Parts[1].Name, "action_postvideo");
    EXPECT_EQ(upload.Parts[2].Name, "field_uploadfile");

    const FormFields& info = video.SavedInfo;
    EXPECT_EQ(FormFieldValue(info, "video_id"), video.Id);
    EXPECT_EQ(FormFieldValue(info, "field_myvideo_title"), p.Title);
    EXPECT_EQ(FormFieldValue(info, "field_myvideo_descr"), p.Description);
    EXPECT_EQ(FormFieldValue(info, "field_myvideo_keywords"), "cats, mice");
    EXPECT_EQ(FormFieldValue(info, "field_myvideo_categories"), p.Category);
    EXPECT_EQ(FormFieldValue(info, "field_privacy"), "private");
    EXPECT_EQ(FormFieldValue(info, "allow_comments"), "Friends");
    // Fields the caller left alone are saved with their defaults, such as responses "Kinda" and
    // year "0".
    EXPECT_EQ(FormFieldValue(info, "allow_responses"), "Kinda");
    EXPECT_EQ(FormFieldValue(info, "field_date_yr"), "0");

    const RecordedRequest save = RequestsFor("/my_videos_edit2").last();
    EXPECT_EQ(save.Method, "POST");
    EXPECT_EQ(save.Header("Content-Type"), "application/x-www-form-urlencoded");
    // Unlike the sign-in and delete posts, the information save sends no Accept-Language header.
    EXPECT_FALSE(save.HasHeader("Accept-Language"));
    EXPECT_TRUE(save.Body.startsWith("ns=1&next=%2Fmy_videos2%3Fpi%3D0%26ps%3D20%26sf%3Dadded%26sa%3D0%26sq%3D%26dm%3D1"
                                     "&video_id=" + video.Id.toUtf8() + "&action_videosave=1&ignore_broadcast_settings=0&"));
    // Tokens go as the page gave them, with "=" written "%3D".
    EXPECT_TRUE(save.Body.endsWith("&location=&session_token=" + FormFieldValue(info, "session_token").replace("=", "%3D").toUtf8()));
}

TEST_F(WebSessionTest, UploadAnswersThatSaveNoInformation)
{
    const struct {
        FakeAccountSite::UploadAnswer Answer;
        int XsrfTokens;
        bool Uploaded;
        int InformationPosts;
    } cases[] = {
        // No Location: nothing to name the video by.
        {FakeAccountSite::UploadAnswer::SeeOtherWithoutLocation, 2, true, 0},
        // The id is the last parameter: it is not taken, the save goes without it.
        {FakeAccountSite::UploadAnswer::SeeOtherWithVideoIdLast, 2, true, 1},
        // One token on the page: the second one is taken, so none is sent.
        {FakeAccountSite::UploadAnswer::SeeOtherWithVideoId, 1, true, 1},
        // The site kept the file but did not answer 303.
        {FakeAccountSite::UploadAnswer::OkWithoutRedirect, 2, false, 0},
    };
    SignInOrFail();
    RYoutubeUploadParameter p = DefaultUploadParameter();
    p.VideoFile = VideoFile("FLV\x01 tiny");
    p.Title = "t";
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Answer));
        account.SetUploadAnswer(c.Answer);
        account.SetXsrfTokenCount(c.XsrfTokens);
        const qsizetype postsBefore = RequestsFor("/my_videos_edit2").size();
        const qsizetype videosBefore = account.Videos().size();
        // The result reflects the redirect answer, not whether the site kept the file: the video
        // count rises by one in every case.
        EXPECT_EQ(UploadVideo(client, p), c.Uploaded);
        EXPECT_EQ(account.Videos().size(), videosBefore + 1);
        // No case stores information on any video, even where a save POST was made.
        for (const FakeAccountSite::Video& video : account.Videos())
            EXPECT_TRUE(video.SavedInfo.isEmpty());
        QList<RecordedRequest> posts;
        for (const RecordedRequest& request : RequestsFor("/my_videos_edit2").mid(postsBefore))
            if (request.Method == "POST")
                posts.append(request);
        ASSERT_EQ(posts.size(), c.InformationPosts);
        if (posts.isEmpty())
            continue;
        // With one token on the page the body ends in an empty session_token; otherwise the body
        // carries an empty video id.
        if (c.XsrfTokens == 1) {
            EXPECT_TRUE(posts.first().Body.endsWith("&session_token="));
        } else {
            EXPECT_TRUE(posts.first().Body.contains("&video_id=&"));
        }
    }
}

TEST_F(WebSessionTest, UploadWithoutSessionGivesUpBeforePosting)
{
    RYoutubeUploadParameter p = DefaultUploadParameter();
    p.VideoFile = VideoFile("data");
    // Without a session the upload stops before the posting request is made.
    EXPECT_FALSE(UploadVideo(client, p));
    EXPECT_EQ(site.CountRequests("/my_videos_post_json"), 0);

    // Signed in, but the file is gone: the post fails before sending.
    SignInOrFail();
    p.VideoFile = env.Root() + "missing.flv";
    EXPECT_FALSE(UploadVideo(client, p));
    EXPECT_TRUE(account.Videos().isEmpty());
}

TEST_F(WebSessionTest, DeleteReportsSuccessEvenForUnknownVideos)
{
    SignInOrFail();
    account.AddVideo(kUser, "known01");
    account.AddVideo(kUser, "known02");
    // The delete token is the first video_ajax value on the videos page.
    const QString token = ReadPageToken(client, AccountSiteAddress("/my_videos"), R"re("video_ajax"\s*\:\s*"(.*?)")re", 0);
    ASSERT_FALSE(token.isEmpty());

    // Success is reported for unknown ids and even for a forged token, so only the site's state
    // shows which deletes worked: known01 is gone and known02 remains.
    EXPECT_TRUE(DeleteVideo(client, "known01%2Cnothere", token));
    EXPECT_TRUE(DeleteVideo(client, "nothere", token));
    EXPECT_TRUE(DeleteVideo(client, "known02", "forged"));
    EXPECT_FALSE(account.FindVideo("known01"));
    EXPECT_TRUE(account.FindVideo("known02"));

    const RecordedRequest post = RequestsFor("/video_ajax").first();
    EXPECT_EQ(post.Header("Content-Type"), "application/x-www-form-urlencoded;charset=utf-8");
    EXPECT_EQ(post.Header("Accept-Language"), "en");
    // The ids go into the body as given, with the %2C already encoded.
    EXPECT_EQ(post.Body, "action_delete_videos=1&v=known01%2Cnothere&session_token=" + token.toUtf8());
}

TEST_F(WebSessionTest, ChangePasswordNeedsTheOldPassword)
{
    SignInOrFail();
    const QString next = QString::fromUtf8("néw pass&word");
    // A wrong old password is refused, and the stored password is left alone.
    EXPECT_FALSE(ChangePassword(client, kUser, "not it", next));
    EXPECT_EQ(account.PasswordOf(kUser), kPassword);

    EXPECT_TRUE(ChangePassword(client, kUser, kPassword, next)) << account.Rejections().join('\n').toStdString();
    EXPECT_EQ(account.PasswordOf(kUser), next);
    const RecordedRequest post = RequestsFor("/account_manage").last();
    EXPECT_EQ(post.Target, "/account_manage?action_change_password=true");
    EXPECT_EQ(post.Header("Content-Type"), "application/x-www-form-urlencoded;charset=utf-8");
    // The name, the old password and the new password are all form-encoded in the body.
    EXPECT_TRUE(post.Body.contains("&username=carol+smith&password_old=p%26ss%3Dw%C3%B6rd+%2B1%25&password_1=n%C3%A9w+pass%26word&"));
}

TEST_F(WebSessionTest, ReadPageTokenSkipsCommentsAndCountsMatches)
{
    // The page hides one match inside an HTML comment and writes another in upper case, split
    // across a line break.
    site.Page("www.youtube.com", "/tokens",
              "<!-- <i id=\"a\" value=\"hidden\"> -->\n<I ID=\"A\"\nvalue=\"first\"><i id=\"a\" value=\"second\">");
    const QString address = AccountSiteAddress("/tokens");
    const QString pattern = R"re(id="a".*?value="(.*?)")re";
    // The commented match is skipped and the upper-case one counts as index 0, so matching ignores
    // case and lets "." cross the newline.
    EXPECT_EQ(ReadPageToken(client, address, pattern, 0), "first");
    EXPECT_EQ(ReadPageToken(client, address, pattern, 1), "second");
    // An index past the last match and a missing page both give an empty string.
    EXPECT_EQ(ReadPageToken(client, address, pattern, 2), "");
    EXPECT_EQ(ReadPageToken(client, AccountSiteAddress("/no-such-page"), pattern, 0), "");
}

TEST_F(WebSessionTest, DefaultUploadParameterAndItsTokenSetting)
{
    const RYoutubeUploadParameter p = DefaultUploadParameter();
    EXPECT_EQ(p.SubmitCommand, "myvideo_submit");
    EXPECT_EQ(p.Language, "EN");
    EXPECT_EQ(p.Privacy, "public");
    // The date parts and the spare field all start as "0".
    EXPECT_EQ(QStringList({p.DateDay, p.DateYear, p.DateMonth, p.Spare25}), QStringList({"0", "0", "0", "0"}));
    EXPECT_EQ(QStringList({p.AllowComments, p.AllowCommentRatings, p.AllowResponses, p.AllowEmbedding, p.AllowRatings,
                           p.AllowSyndication}),
              QStringList({"Yes", "Yes", "Kinda", "Yes", "Yes", "Yes"}));
    EXPECT_TRUE(p.EditAddress.isEmpty() && p.VideoId.isEmpty() && p.Title.isEmpty() && p.VideoFile.isEmpty());
    // Without a stored setting, the session token is 42 characters from the URL-safe base64
    // alphabet followed by "==".
    EXPECT_EQ(p.SessionToken.size(), 44);
    EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9_-]{42}==$").match(p.SessionToken).hasMatch());

    // A token stored under Security/SessionToken is used in place of the generated one.
    AppIniFile().WriteString("Security", "SessionToken", "installationToken==");
    EXPECT_EQ(DefaultUploadParameter().SessionToken, "installationToken==");
}
