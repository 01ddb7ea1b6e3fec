#pragma once
#include "core/search/VideoSearchResult.h"
#include "core/tasks/TaskItem.h"

#include <memory>

// The download task a search result proposes, for the add task dialog to
// show: Source is the result's fileurl; DownloadFile is in downloadFolder,
// named after the title for "youtube" rows and after the file address for
// any other row; DownloadExt and TargetExt are that name's extension. Null
// for a result without a vid.
std::unique_ptr<TvdwTaskItem> NewSearchResultTask(const TVideoSearchResult& result, const QString& downloadFolder);
