/*
 * Picks a task's output file and what to reveal for it.
 */
#include "core/tasks/TaskDestination.h"

#include <QFileInfo>

QString TaskOutputPath(const TvdwTaskItem& task)
{
    if (task.Kind & tkUpload)
        return task.UploadParams.VideoFile;
    QString path = task.DownloadFile;
    if (task.Kind & tkConvert)
        path = task.ConvertFile;
    return path;
}

QString DestinationToReveal(const TvdwTaskItem& task)
{
    const QString path = TaskOutputPath(task);
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    // A file that is not there reveals its folder instead, taken from QFileInfo::path.
    return info.exists() ? path : info.path();
}
