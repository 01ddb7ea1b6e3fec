/*
 * Turns a task item into an upload of the given record under the given account, taking its size
 * from the video file.
 */
#include "core/tasks/UploadTask.h"

#include "core/tasks/TaskItem.h"

#include <QFileInfo>

void FillUploadTask(TvdwTaskItem& task, const QString& userName, const QString& password,
                    const RYoutubeUploadParameter& record)
{
    task.Kind = tkUpload;
    task.UserName = userName;
    task.Password = password;
    task.UploadParams = record;
    task.FileSize = QFileInfo(record.VideoFile).size();
}
