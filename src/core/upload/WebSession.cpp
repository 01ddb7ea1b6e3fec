/*
 * Performs the account operations as form posts on the account site. Each one prepares the client
 * with PreparePost, builds the body by hand and sends it with PostForm. Success is judged by a
 * cookie the session holds afterwards or by status 200. Deletion is the exception and always
 * reports true.
 */
#include "core/upload/WebSession.h"

#include "core/upload/AccountSecrets.h"
#include "core/upload/AccountSite.h"
#include "core/upload/SessionPost.h"

bool SignIn(HttpClient& client, const QString& userName, const QString& password)
{
    PreparePost(client, kPlainFormType, SendLanguage::English);
    // Only the typed values go through FormValue; the fixed parts are already encoded, e.g.
    // "%2Findex" for "/index".
    const QByteArray body = "current_form=loginForm&next=%2Findex&username=" + FormValue(userName)
        + "&password=" + FormValue(password) + "&action_login=&session_token=";
    PostForm(client, AccountSiteAddress("/signup?next=/"), body);
    // The post's status is ignored; a LOGIN_INFO cookie in the store is the only sign of success.
    return SessionHasCookie(client, "LOGIN_INFO");
}

bool ConfirmBirthDate(HttpClient& client, const QString& videoPageAddress)
{
    // \w+ stops at the first non-word character, so "watch?v=abc_1&t=5" gives the id "abc_1".
    static const QRegularExpression videoId = SitePattern(R"(watch.*?v=(\w+))");
    const QString id = videoId.match(videoPageAddress).captured(1);
    if (id.isEmpty())
        return false;
    PreparePost(client, kPlainFormType, SendLanguage::English);
    const QByteArray body = "next_url=%2Fwatch%3Fv%3D" + RawValue(id) + "&action_confirm=Confirm+Birth+Date"
        + "&session_token=" + RawValue(BirthDateSessionToken()).replace("=", "%3D");
    PostForm(client, AccountSiteAddress("/verify_age?next_url=/watch?v=" + id), body);
    return SessionHasCookie(client, "IS_ADULT");
}

bool DeleteVideo(HttpClient& client, const QString& videoIds, const QString& sessionToken)
{
    PreparePost(client, kUtf8FormType, SendLanguage::English);
    const QByteArray body =
        "action_delete_videos=1&v=" + RawValue(videoIds) + "&session_token=" + RawValue(sessionToken);
    // The site's answer says nothing reliable about the outcome.
    PostForm(client, AccountSiteAddress("/video_ajax"), body);
    return true;
}

bool ChangePassword(HttpClient& client, const QString& userName, const QString& oldPassword,
                    const QString& newPassword)
{
    // The session token is read from the account page first. If the page yields nothing, the post
    // goes ahead with an empty token.
    const QString token =
        ReadPageToken(client, AccountSiteAddress("/account_manage"), R"re(session_token.*?value="(.*?)")re", 0);
    PreparePost(client, kUtf8FormType, SendLanguage::English);
    // The new password fills both of the confirmation fields.
    const QByteArray body = "session_token=" + RawValue(token) + "&username=" + FormValue(userName)
        + "&password_old=" + FormValue(oldPassword) + "&password_1=" + FormValue(newPassword)
        + "&password_2=" + FormValue(newPassword);
    return PostForm(client, AccountSiteAddress("/account_manage?action_change_password=true"), body) == 200;
}
