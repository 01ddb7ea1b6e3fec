#pragma once
#include "core/upload/UploadParameter.h"

#include <QString>

struct TvdwTaskItem;

// Makes the task an upload of the record with the account; its size is the
// video file's (0 when missing).
void FillUploadTask(TvdwTaskItem& task, const QString& userName, const QString& password,
                    const RYoutubeUploadParameter& record);
