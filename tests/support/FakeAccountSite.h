#pragma once
#include "support/FakeSite.h"
#include "support/RawHttpServer.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// A form body or query as the site decodes it: fields in the order sent,
// "+" as space, percent escapes as UTF-8.
using FormFields = QList<QPair<QString, QString>>;
FormFields ParseFormFields(const QByteArray& body);
QStringList FormFieldNames(const FormFields& fields);
QString FormFieldValue(const FormFields& fields, const QString& name);

// The account pages of the video-sharing site, served by a FakeSite under
// the site's default host names (reach them with FakeSiteRouting): sign-in,
// the upload page and upload post, the information page and form, the video
// list with its thumbnails, the list's delete call and the password change. The birth-date confirmation
// posts to a target with a second "?", which FakeSite's HTTP library
// refuses: serve AnswerBirthDate from a RawHttpServer instead.
//
// It checks what the real site checks: the "LOGIN_INFO" session cookie on
// every page after sign-in, the tokens and upload keys it handed out, the
// form fields and multipart parts in their order. A request that fails a
// check is answered 400 (403 without a session) and its reason is kept in
// Rejections(). The site's state is shared with the route handlers, so it
// may be destroyed before the FakeSite.
class FakeAccountSite {
public:
    struct Video {
        QString Id;
        QString Owner;
        QString FileName;
        QString ContentType;
        QByteArray Content;
        FormFields SavedInfo; // the last information form accepted for it
        // What the list and information pages show (a save replaces them).
        QString Title;
        QString Description;
        QString Keywords;
        QString Category; // a category code
        QString Privacy = "public";
        QString RawFile;  // empty: the list shows no "stat-rawfile"
        QString Messages;
    };

    // How the upload post is answered when it passes the checks.
    enum class UploadAnswer {
        SeeOtherWithVideoId,     // 303, Location "...?video_id=ID&ns=1"
        SeeOtherWithVideoIdLast, // 303, Location "...?ns=1&video_id=ID"
        SeeOtherWithoutLocation, // 303 without Location
        OkWithoutRedirect,       // 200: the file is kept all the same
    };

    explicit FakeAccountSite(FakeSite& site);

    void AddUser(const QString& name, const QString& password);
    QString PasswordOf(const QString& name) const;
    // A video already in the user's account.
    void AddVideo(const QString& owner, const QString& id);
    void AddVideo(const Video& video);

    // The pages as the site writes them, for tests and benchmarks that read
    // them without a server: the account's video list (a header row without
    // a check box, then one row per video with its statistics) and the
    // information page of one video with the tokens given.
    static QByteArray VideoListPage(const QList<Video>& videos, const QString& deleteToken);
    static QByteArray InformationPage(const Video& video, const QStringList& xsrfTokens);
    // Where the list says a video's thumbnail is, and the picture served
    // there (a small BMP in a colour of the id).
    static QString ThumbnailAddress(const QString& id);
    static QByteArray ThumbnailPicture(const QString& id);

    void SetUploadAnswer(UploadAnswer answer);
    // How many gXSRF tokens the upload and information pages carry (2 by
    // default; the forms post the second).
    void SetXsrfTokenCount(int count);

    // The answer to a birth-date confirmation post: 303 setting "IS_ADULT".
    QByteArray AnswerBirthDate(const RawHttpServer::Request& request);

    QList<Video> Videos() const;
    std::optional<Video> FindVideo(const QString& id) const;
    QStringList Rejections() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};
