#pragma once
#include <QString>

// Everything sent with an upload or an information save, in the order the
// site's forms use. Defaults come from DefaultUploadParameter.
struct RYoutubeUploadParameter {
    QString EditAddress;
    QString VideoId;
    QString CurrentStillId;
    QString StillId;
    QString SubmitCommand;
    QString Keywords;
    QString Title;
    QString Description;
    QString Category;
    QString Language;
    QString Privacy;
    QString Spare11;
    QString Spare12;
    QString Spare13;
    QString DateDay;
    QString DateYear;
    QString DateMonth;
    QString Spare17;
    QString AllowComments;
    QString AllowCommentRatings;
    QString AllowResponses;
    QString AllowEmbedding;
    QString Spare22;
    QString AllowRatings;
    QString AllowSyndication;
    QString Spare25;
    QString SessionToken;
    QString UploadKey;
    QString VideoFile;
};

// A record with the site's defaults: public, comments, ratings, embedding
// and syndication allowed, responses "Kinda", no date, language "EN", and
// the default session token (a setting, see AccountSecrets.h).
RYoutubeUploadParameter DefaultUploadParameter();
