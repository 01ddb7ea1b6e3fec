#pragma once
#include "core/duplicates/ContentGroupIndex.h"
#include "core/duplicates/FileContent.h"
#include "core/duplicates/FileStatus.h"
#include "core/duplicates/ScanRecords.h"
#include "core/duplicates/ScanOptions.h"

#include <QStringList>

#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// One entry of a folder listing, with the checksums of its content once
// they are needed.
struct DirectoryEntry {
    QString Name;
    FileStatus Status;
    ContentDigest Content;
};

// Finds duplicate files under the ticked nodes of a folder tree. Runs on the
// calling (user-interface) thread: ProcessPendingEvents is called before each
// tree node, each directory entry, each comparison with a group and each
// block of file data read, so a window stays responsive and its Stop button
// (RequestStop) takes effect. The window owns the engine and reads Groups()
// and the counters between two steps.
//
// Besides the filters of the options: only regular files take part, symbolic
// links are never followed, and a file reached under several names (hard
// links, a folder ticked twice, a bind mount) is counted once.
class DuplicateScanEngine {
public:
    ScanOptions Options;
    QStringList ProtectedFolders; // "Protect system folders"; SystemFolders() by default
    std::function<void()> ProcessPendingEvents;
    std::function<void(const QString& path)> ShowScanMessage; // the status line

    DuplicateScanEngine();

    // Scan Now: empties the groups, sets Scanning, runs ScanSelection and
    // sets Finished unless a stop was requested meanwhile. Ignored while a
    // scan runs (it may be called from the events processed by one).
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
    int DuplicateGroupCount() const { return duplicateGroups_; }
    int DuplicateFileCount() const { return duplicateFiles_; }

    // The steps of a scan, in the order they call each other.
    void ScanSelection(const std::vector<FolderTreeNode>& tree);
    void ScanFolder(const QString& folder, bool descend);
    bool PassesFilters(const DirectoryEntry& entry) const;
    bool OfferToGroups(const QString& folder, DirectoryEntry& entry);
    void FoundGroup(const QString& folder, DirectoryEntry& entry);

private:
    bool Stopping() const { return state_ == ScanState::StopRequested; }
    // Processes pending events; false once a stop is requested.
    bool Breathe();
    bool OfferByName(const QString& folder, DirectoryEntry& entry);
    bool OfferByContent(const QString& folder, DirectoryEntry& entry);
    bool AcceptsDate(const TSearchStat& group, const DirectoryEntry& entry) const;
    void AddMember(int group, const QString& folder, const DirectoryEntry& entry);
    bool FirstVisit(const FileId& folder, bool descend);
    void Clear();

    ScanState state_ = ScanState::Idle;
    bool running_ = false;
    bool resetWhenDone_ = false;
    std::vector<TSearchStat> groups_;
    std::vector<ContentDigest> founders_;           // by content: each group's founder
    ContentGroupIndex contentIndex_;                // by content
    std::unordered_map<QString, int> groupByName_;  // by name: the one group of a name
    std::unordered_set<FileId> seenFiles_;
    std::unordered_map<FileId, bool> listedFolders_; // folder -> was it descended into
    int duplicateGroups_ = 0;
    int duplicateFiles_ = 0;
};
