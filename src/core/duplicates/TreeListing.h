#pragma once
#include "core/duplicates/FileContent.h"
#include "core/duplicates/FileStatus.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

// One entry of a folder listing.
struct DirectoryEntry {
    QString Name;
    FileStatus Status;
};

// Lists a folder, and the subfolders `enters` lets it go into, on a few
// threads, ahead of a caller that takes the listings in the order a
// depth-first walk meets them: the walk's order stays that of one thread
// while the folder reads and the status of every entry (the most of a scan's
// walk) are shared out. Symbolic links are never followed. A folder met
// twice under one root (a bind mount) is listed once; its second listing is
// the first one's. Every listing thread is joined by the destructor.
class TreeListing {
public:
    struct Entry {
        DirectoryEntry Listed;
        int Subfolder = -1; // a folder gone into: its listing, for Take
    };
    struct Folder {
        bool Open = false; // false: the folder could not be read, or a stop was requested
        FileId Id;
        std::vector<Entry> Entries; // in the order of the folder's listing
    };

    // `enters` (called on the listing threads with the subfolder's path)
    // says whether to go into a subfolder; `stop` is checked before every
    // entry. `root` and the paths given to `enters` end in "/".
    TreeListing(QString root, std::function<bool(const QString& path)> enters, StopRequested stop);
    ~TreeListing();
    TreeListing(const TreeListing&) = delete;
    TreeListing& operator=(const TreeListing&) = delete;

    // Listing `index` (0: the root; others from Entry::Subfolder), waiting
    // until it is made; its entries are handed over, so each is taken once.
    Folder Take(int index);

private:
    struct Job {
        QString Path;
        bool Done = false;
        int ListedBy = -1; // the job that listed the same folder, when not this one
        Folder Result;
    };
    void ListFolders();
    void List(int index, Job& job);
    bool Stopped() const { return stop_ && stop_(); }

    std::function<bool(const QString&)> enters_;
    StopRequested stop_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;              // grows at the back only: references stay valid
    std::vector<int> waiting_;          // jobs not started, the next at the back
    std::unordered_map<FileId, int> listedFolders_;
    int busy_ = 0;                      // jobs being listed
    bool ending_ = false;
    std::vector<std::jthread> threads_; // last: joined first
};
