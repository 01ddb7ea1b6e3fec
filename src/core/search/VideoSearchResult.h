#pragma once
#include <QList>
#include <QString>

// One video found by a scraper. Every field is empty until a page fills it.
struct TVideoSearchResult {
    QString vid;         // the video's identifier on its site
    QString Title;
    QString Description;
    QString Duration;    // no scraper fills it
    QString imgurl;      // thumbnail picture
    QString fileurl;     // YouTube: the watch page; Yahoo: the video file itself
    QString sitetype;    // "youtube" or "yahoo": which scraper made the record
};

// The results of one page, in page order.
using TVideoSearchResults = QList<TVideoSearchResult>;
