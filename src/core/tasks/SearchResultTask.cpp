/*
 * Builds the download task for one search result. The file is named by site type and placed in the
 * download folder.
 */
#include "core/tasks/SearchResultTask.h"

#include "core/download/VideoFileName.h"

std::unique_ptr<TvdwTaskItem> NewSearchResultTask(const TVideoSearchResult& result, const QString& downloadFolder)
{
    if (result.vid.isEmpty())
        return nullptr;
    auto task = NewTask();
    task->Kind = tkDownload;
    task->Source = result.fileurl;
    const QString name = result.sitetype == "youtube" ? TitleFileName(result.Title, result.vid)
                                                      : AddressFileName(result.fileurl);
    QString folder = downloadFolder;
    // A separator is added only when it is missing, so "dl" and "dl/" both give "dl/name". An
    // empty folder leaves the bare name.
    if (!folder.isEmpty() && !folder.endsWith('/'))
        folder += '/';
    task->DownloadFile = folder + name;
    task->DownloadExt = FileNameExtension(name);
    task->TargetExt = task->DownloadExt;
    return task;
}
