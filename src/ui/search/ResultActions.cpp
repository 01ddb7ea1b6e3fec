#include "ui/search/ResultActions.h"

#include "core/app/DataFolder.h"
#include "core/app/Settings.h"
#include "core/tasks/SearchResultTask.h"
#include "ui/app/ShellActions.h"
#include "ui/tasks/MainWindowLink.h"

#include <QFile>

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
    if (!row.fileurl.isEmpty())
        OpenAddress(row.fileurl);
}

QByteArray ReadProgramFile(const QString& name)
{
    QFile file(ProgramFolder() + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
