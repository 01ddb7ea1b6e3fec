#pragma once
#include "core/duplicates/ContentGroups.h"
#include "core/duplicates/FileStatus.h"
#include "core/duplicates/ScanRecords.h"
#include "core/duplicates/ScanOptions.h"
#include "core/duplicates/TreeListing.h"

#include <QStringList>

#include <atomic>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Finds duplicate files under the ticked nodes of a folder tree. A scan runs
// on the thread that calls RunScan (a window runs it on a worker thread of
// its own, a BackgroundJob); RequestStop, State and the progress
// counters may be used from any thread meanwhile, and every loop of the scan
// ends at its next check once a stop is requested. Groups() belongs to the
// scanning thread until RunScan returns.
//
// The folders are listed and their entries' status read on a few threads
// ahead of the walk (TreeListing); the walk takes them in its own order.
// By name the groups form as the walk goes. By content the walk first
// gathers the files that pass the filters; then the files of each size are
// compared side by side on a few threads (GroupByContent), so the progress
// counters grow only in that second step.
//
// Besides the filters of the options: only regular files take part, symbolic
// links are never followed, and a file reached under several names (hard
// links, a folder ticked twice, a bind mount) is counted once.
class DuplicateScanEngine {
public:
    ScanOptions Options;
    QStringList ProtectedFolders; // "Protect system folders"; SystemFolders() by default
    // The status line: the path of each entry the walk examines. Called on
    // the scanning thread.
    std::function<void(const QString& path)> ShowScanMessage;

    DuplicateScanEngine();

    // Scan Now: empties the groups, sets Scanning, runs ScanSelection and
    // sets Finished unless a stop was requested meanwhile. Ignored while a
    // scan runs.
    void RunScan(const std::vector<FolderTreeNode>& tree);
    void RequestStop();
    ScanState State() const { return state_; }
    bool Running() const { return running_; }
    // Back and Finish: idle, no groups. During a scan it stops the scan and
    // takes effect when the scan returns.
    void Reset();

    // The groups in founding order, single-member ones included. The window
    // may sort each group's Items once the scan has ended.
    std::vector<TSearchStat>& Groups() { return groups_; }
    const std::vector<TSearchStat>& Groups() const { return groups_; }
    // The progress counters: groups of two or more members and their members.
    // Any thread.
    int DuplicateGroupCount() const { return duplicateGroups_; }
    int DuplicateFileCount() const { return duplicateFiles_; }

    // The steps of a scan, in the order they call each other.
    void ScanSelection(const std::vector<FolderTreeNode>& tree);
    void ScanFolder(const QString& folder, bool descend);
    void ScanListed(TreeListing& tree, int index, const QString& folder, bool descend);
    bool PassesFilters(const DirectoryEntry& entry) const;
    // By name: offers the entry to the groups or founds one. By content:
    // keeps it for GroupByContent.
    void TakeEntry(const QString& folder, const DirectoryEntry& entry);

private:
    bool Stopping() const { return state_ == ScanState::StopRequested; }
    bool OfferByName(const QString& folder, const DirectoryEntry& entry);
    void FoundGroup(const QString& folder, const DirectoryEntry& entry);
    void AddMember(int group, const QString& folder, const DirectoryEntry& entry);
    void CountMembers(int members);
    enum class Visit { New, SubfoldersOnly, Skip };
    Visit FirstVisit(const FileId& folder, bool descend);
    void Clear();

    std::atomic<ScanState> state_ = ScanState::Idle;
    std::atomic<bool> running_ = false;
    std::atomic<bool> resetWhenDone_ = false;
    std::vector<TSearchStat> groups_;
    std::vector<FoundFile> contentFiles_;           // by content, in walk order
    std::unordered_map<QString, int> groupByName_;  // by name: the one group of a name
    std::unordered_set<FileId> linkedFiles_;        // taken files with several names
    std::unordered_map<FileId, bool> listedFolders_; // folder -> was it descended into
    std::atomic<int> duplicateGroups_ = 0;
    std::atomic<int> duplicateFiles_ = 0;
};
