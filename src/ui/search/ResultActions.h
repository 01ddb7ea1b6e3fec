#pragma once
#include "core/search/VideoSearchResult.h"

#include <QByteArray>
#include <QString>

class MainWindowLink;
class QWidget;

// What the search window and the start-up panel do with a result row.

// Proposes the row's download task in the add task dialog (modal over
// opener); a confirmed task joins the main window's list, which is shown and
// focused. Nothing for a row without a vid. True when confirmed.
bool QueueResultDownload(MainWindowLink& main, QWidget* opener, const TVideoSearchResult& row);

// Opens the row's fileurl (YouTube: the watch page; Yahoo: the video file)
// with the desktop's default handler, when it is an http or https address.
void WatchResultOnline(const TVideoSearchResult& row);

// The bytes of a file in the data folder (the placeholder picture); empty
// when missing or unreadable.
QByteArray ReadProgramFile(const QString& name);
