/*
 * Lists a folder tree on several threads. The constructor queues the root as job 0 and starts
 * ReadingThreads() workers running ListFolders, which pop job indices from waiting_ and call List.
 * List reads one folder, records its FileId in listedFolders_ so a folder met twice points at its
 * first job, and queues one job per subfolder it enters. Take blocks on changed_ until a job is
 * Done and moves its result out. All shared state is guarded by lock_.
 */
#include "core/duplicates/TreeListing.h"

#include "core/app/FileNameBytes.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// An open folder listing; the folder itself is opened without following a
// symbolic link.
class FolderListing {
public:
    explicit FolderListing(const QString& folder)
    {
        QByteArray path = PathBytes(folder);
        // A trailing slash would make the last name resolve through a symbolic link despite
        // O_NOFOLLOW, so it is dropped; "/" alone is kept.
        if (path.size() > 1 && path.endsWith('/'))
            path.chop(1);
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // When fdopendir fails, the descriptor is closed here and dir_ stays null, so IsOpen
        // reports false.
        if (fd >= 0 && !(dir_ = ::fdopendir(fd)))
            ::close(fd);
    }
    ~FolderListing() { if (dir_) ::closedir(dir_); }
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    bool IsOpen() const { return dir_ != nullptr; }
    int Fd() const { return ::dirfd(dir_); }
    FileId Id() const
    {
        struct stat st {};
        ::fstat(Fd(), &st);
        return {uint64_t(st.st_dev), uint64_t(st.st_ino)};
    }
    const char* Next()
    {
        const dirent* entry = ::readdir(dir_);
        return entry ? entry->d_name : nullptr;
    }

private:
    DIR* dir_ = nullptr;
};
} // namespace

TreeListing::TreeListing(QString root, std::function<bool(const QString& path)> enters, StopRequested stop)
    : enters_(std::move(enters)), stop_(std::move(stop))
{
    jobs_.emplace_back().Path = std::move(root);
    waiting_.push_back(0);
    for (int t = 0; t < ReadingThreads(); ++t)
        threads_.emplace_back([this] { ListFolders(); });
}

TreeListing::~TreeListing()
{
    {
        const std::lock_guard lock(lock_);
        ending_ = true;
    }
    changed_.notify_all();
}

TreeListing::Folder TreeListing::Take(int index)
{
    std::unique_lock lock(lock_);
    // A duplicate job holds no result of its own: it waits for the job that first listed the same
    // folder and hands over that job's entries.
    changed_.wait(lock, [&] { return jobs_[size_t(index)].Done; });
    if (const int first = jobs_[size_t(index)].ListedBy; first >= 0) {
        changed_.wait(lock, [&] { return jobs_[size_t(first)].Done; });
        index = first;
    }
    return std::move(jobs_[size_t(index)].Result);
}

// One listing thread: takes the jobs until none is left or waiting.
void TreeListing::ListFolders()
{
    std::unique_lock lock(lock_);
    for (;;) {
        // Wakes when a job is queued, the listing ends, or nothing is running; with waiting_ empty
        // and busy_ zero no further job can appear, so the thread returns.
        changed_.wait(lock, [&] { return ending_ || !waiting_.empty() || busy_ == 0; });
        if (ending_ || waiting_.empty())
            return;
        const int index = waiting_.back();
        waiting_.pop_back();
        ++busy_;
        Job& job = jobs_[size_t(index)]; // looked up under the lock: the queue may grow meanwhile
        lock.unlock();
        List(index, job);
        lock.lock();
        --busy_;
        changed_.notify_all();
    }
}

// Only this thread changes the job until it is Done.
void TreeListing::List(int index, Job& job)
{
    FolderListing listing(job.Path);
    Folder folder;
    folder.Open = listing.IsOpen() && !Stopped();
    if (folder.Open) {
        folder.Id = listing.Id();
        const std::lock_guard lock(lock_);
        // The first job to reach a folder id claims it; a later job for the same folder is marked
        // Done with ListedBy and lists nothing.
        const auto [first, inserted] = listedFolders_.try_emplace(folder.Id, index);
        if (!inserted) {
            job.ListedBy = first->second;
            job.Done = true;
            return;
        }
    }
    std::vector<QString> subfolders;
    while (const char* rawName = folder.Open ? listing.Next() : nullptr) {
        if (Stopped()) {
            folder.Open = false;
            break;
        }
        if (std::strcmp(rawName, ".") == 0 || std::strcmp(rawName, "..") == 0)
            continue;
        Entry entry{{PathFromBytes(rawName), ReadFileStatus(listing.Fd(), rawName)}};
        if (entry.Listed.Status.IsFolder) {
            QString path = job.Path + entry.Listed.Name + '/';
            if (enters_(path)) {
                entry.Subfolder = int(subfolders.size()); // made a job index below
                subfolders.push_back(std::move(path));
            }
        }
        folder.Entries.push_back(std::move(entry));
    }

    const std::lock_guard lock(lock_);
    // Subfolder held a position in subfolders; adding firstJob turns it into a job index, e.g. the
    // second subfolder with 10 jobs already queued becomes job 11.
    const int firstJob = int(jobs_.size());
    for (QString& path : subfolders)
        jobs_.emplace_back().Path = std::move(path);
    for (Entry& entry : folder.Entries)
        if (entry.Subfolder >= 0)
            entry.Subfolder += firstJob;
    // Taken from the back: the first subfolder is listed first, as the walk
    // will need it.
    for (int i = int(jobs_.size()) - 1; i >= firstJob; --i)
        waiting_.push_back(i);
    job.Result = std::move(folder);
    job.Done = true;
}
