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
// list's delete call and the password change. The birth-date confirmation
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
