/*
 * Holds the task helpers: creation, lock-guarded swapping of a task's Cancellable references,
 * state text, and the tests that group the TaskState codes into busy, done, failed and broken. A
 * downloaded task counts as busy while it still has to convert, and as done otherwise.
 */
#include "core/tasks/TaskItem.h"

#include <mutex>
#include <utility>

namespace {
std::mutex referenceMutex;
} // namespace

std::unique_ptr<TvdwTaskItem> NewTask()
{
    return std::make_unique<TvdwTaskItem>();
}

std::shared_ptr<Cancellable> LoadTaskReference(const std::shared_ptr<Cancellable>& ref)
{
    std::lock_guard lock(referenceMutex);
    // The pointer is copied under the lock, so the caller keeps the object alive even if the
    // runner stores another right after.
    return ref;
}

void StoreTaskReference(std::shared_ptr<Cancellable>& ref, std::shared_ptr<Cancellable> value)
{
    std::shared_ptr<Cancellable> old;
    {
        std::lock_guard lock(referenceMutex);
        // Only the swap is guarded. The previous value moves into old and is released when the
        // function returns.
        old = std::exchange(ref, std::move(value));
    }
    // The old object may run a destructor that waits; never under the lock.
}

QString StateText(int32_t code)
{
    switch (code) {
    case tsReady: return "Ready";
    case tsAnalyzing: return "Analyzing";
    case tsDownloading: return "Downloading";
    case tsDownloaded: return "Downloaded";
    case tsConverting: return "Converting";
    case tsConverted: return "Converted";
    case tsLogining: return "Logining";
    case tsLogined: return "Logined";
    case tsUploading: return "Uploading";
    case tsUploaded: return "Uploaded";
    case tsFinished: return "Finished";
    case tsBreak: return "Break";
    case tsFailed: return "Failed";
    case tsDownloadFailed: return "Download Failed";
    case tsConvertFailed: return "Convert Failed";
    case tsLoginFailed: return "Login Failed";
    case tsUploadFailed: return "Upload Failed";
    default: return "Invalid";
    }
}

bool IsBusy(const TvdwTaskItem& task)
{
    switch (task.State.load()) {
    case tsAnalyzing: case tsDownloading: case tsConverting:
    case tsLogining: case tsLogined: case tsUploading:
        return true;
    case tsDownloaded:
        return (task.Kind & tkConvert) != 0;
    default:
        return false;
    }
}

bool IsDone(const TvdwTaskItem& task)
{
    const int32_t state = task.State.load();
    if (state == tsDownloaded)
        return (task.Kind & tkConvert) == 0;
    return state == tsConverted || state == tsUploaded || state == tsFinished;
}

bool IsFailed(const TvdwTaskItem& task)
{
    const int32_t state = task.State.load();
    // Failed covers codes 300 to 304 only; tsBreak (200) does not count as failed.
    return state >= tsFailed && state <= tsUploadFailed;
}

bool IsBroken(const TvdwTaskItem& task)
{
    return task.State.load() == tsBreak;
}

void ResetTask(TvdwTaskItem& task)
{
    // Ready is 0, so every other state, Break and the failures included, goes back to Ready.
    if (task.State.load() > 0)
        task.State = tsReady;
}

void BreakTask(TvdwTaskItem& task)
{
    // Done and failed tasks keep their state, so a break never overwrites a finished or failed
    // result.
    if (task.State.load() == tsReady || IsBusy(task))
        task.State = tsBreak;
}
