#pragma once
#include "core/upload/UploadParameter.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One video of the account's list page, as the account manager shows it.
struct MyVideoEntry {
    QString DeleteToken; // the page's "video_ajax" token, the same for every entry
    QString VideoId;
    QString Title;
    QString Description;
    QString DateAdded;
    QString Duration;
    QString Views;
    QString Rating;
    QString Comments;
    QString Responses;
    QString Privacy;
    QString RawFile;
    QString Messages;
    QString ThumbnailAddress;
};
using MyVideoEntries = QList<MyVideoEntry>;

// The two account pages the manager reads. Texts the user reads (titles,
// descriptions, tags, statistics, messages) come with the page's character
// references decoded; ids, addresses, tokens and codes as written. Pages are outside input: both
// readers take time about linear in the page size, whatever it holds, and a
// page on which the pattern engine gives up (its match limit) counts as a
// page without videos or fields. Safe to call from any thread.

// The videos of the list page in page order: one per row of the videos
// table that carries a check box with the video's id; rows without one (the
// header) make no entry.
MyVideoEntries ReadVideoListPage(const QByteArray& page);

// Takes what a video's information page gives into the record: the session
// token (the only gXSRF token, or the second of two), and each of title,
// description, tags, category and the two still ids that the page gives
// exactly once. Everything else stays as it was.
void ReadVideoInfoPage(const QByteArray& page, RYoutubeUploadParameter& record);
