#include "ui/search/ResultActions.h"

#include "core/app/DataFolder.h"
#include "core/app/Settings.h"
#include "core/tasks/SearchResultTask.h"
#include "ui/app/ShellActions.h"
#include "ui/tasks/MainWindowLink.h"

#include <QFile>
#include <QUrl>

bool QueueResultDownload(MainWindowLink& main, QWidget* opener, const TVideoSearchResult& row)
{
    auto task = NewSearchResultTask(row, ReadDefaultDownloadPath(CommonVideosFolder()));
    if (!task)
        return false;
    TaskDialogRequest request;
    request.mode = TaskDialogMode::Download;
    request.newTasks.push_back(std::move(task));
    return main.ShowTaskDialog(opener, request);
}

void WatchResultOnline(const TVideoSearchResult& row)
{
    // The address comes from a web page: only web addresses go to the
    // default handler, never a local file or another scheme it would run.
    const QUrl address(row.fileurl, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (address.isValid() && (scheme == "http" || scheme == "https") && !address.host().isEmpty())
        OpenAddress(row.fileurl);
}

QByteArray ReadProgramFile(const QString& name)
{
    QFile file(ProgramFolder() + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
