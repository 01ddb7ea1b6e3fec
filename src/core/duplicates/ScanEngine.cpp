/*
 * Walks the ticked folders and gathers duplicates. RunScan clears the old results and calls
 * ScanSelection, which hands each ticked folder to ScanFolder. ScanListed then walks the listing
 * recursively, filters entries through PassesFilters and passes them to TakeEntry. By name, groups
 * form at once and keep the progress counters. By content, files are only collected here and
 * grouped afterwards. listedFolders_ and linkedFiles_ make each folder's files, and each file with
 * several names, count once per scan.
 */
#include "core/duplicates/ScanEngine.h"

#include "core/app/FileNameBytes.h"
#include "core/duplicates/FileGroups.h"
#include "core/duplicates/SystemFolders.h"

namespace {
// "//" becomes "/" (one pass, left to right) and the path ends in "/".
QString NormalizedFolder(QString folder)
{
    // Example: "/home//me" becomes "/home/me/".
    folder.replace("//", "/");
    if (!folder.endsWith('/'))
        folder += '/';
    return folder;
}

// The extension group a type filter passes; -1 when it passes any name.
int ExtensionGroupOf(TypeFilter type)
{
    switch (type) {
    case TypeFilter::Documents: return fgDocuments;
    case TypeFilter::PicturesAndPhotos: return fgPictures;
    case TypeFilter::Music: return fgMusic;
    case TypeFilter::VideoAndMovies: return fgVideo;
    case TypeFilter::AllFiles:
    case TypeFilter::ZeroSize: break;
    }
    return -1;
}
} // namespace

DuplicateScanEngine::DuplicateScanEngine() : ProtectedFolders(SystemFolders()) {}

void DuplicateScanEngine::RunScan(const std::vector<FolderTreeNode>& tree)
{
    // A second call while running_ is set returns without touching the results.
    if (running_.exchange(true))
        return;
    Clear();
    state_ = ScanState::Scanning;
    ScanSelection(tree);
    // When a stop came during the walk, the content step is skipped and no groups are left.
    if (Options.Criterion == ScanCriterion::SameByte && !Stopping())
        groups_ = GroupByContent(contentFiles_, Options.SameDate, [this] { return Stopping(); },
                                 [this](int members) { CountMembers(members); });
    contentFiles_ = {};
    ScanState scanning = ScanState::Scanning;
    // Finished replaces only Scanning, so a stop requested meanwhile stays StopRequested.
    state_.compare_exchange_strong(scanning, ScanState::Finished);
    running_ = false;
    // A Reset made during the scan set resetWhenDone_. Now that running_ is false, this Reset
    // clears the results instead of stopping.
    if (resetWhenDone_)
        Reset();
}

void DuplicateScanEngine::RequestStop()
{
    ScanState scanning = ScanState::Scanning;
    state_.compare_exchange_strong(scanning, ScanState::StopRequested);
}

void DuplicateScanEngine::Reset()
{
    // The groups belong to the scanning thread while it runs, so clearing is put off until the end
    // of RunScan.
    resetWhenDone_ = running_.load();
    if (running_) {
        RequestStop();
        return;
    }
    Clear();
}

void DuplicateScanEngine::Clear()
{
    state_ = ScanState::Idle;
    groups_.clear();
    contentFiles_.clear();
    groupByName_.clear();
    linkedFiles_.clear();
    listedFolders_.clear();
    duplicateGroups_ = duplicateFiles_ = 0;
}

void DuplicateScanEngine::ScanSelection(const std::vector<FolderTreeNode>& tree)
{
    for (const FolderTreeNode& node : tree) {
        if (Stopping())
            return;
        // Level 0 is the root and is never scanned itself. A node whose subfolders are loaded is
        // scanned without descending, because those subfolders come as nodes of their own.
        if (node.Level == 0 || !node.Ticked)
            continue;
        if (Options.ProtectSystemFolders && IsProtectedFolder(node.Info.Path, ProtectedFolders))
            continue;
        ScanFolder(node.Info.Path, !node.HasLoadedChildren);
    }
}

DuplicateScanEngine::Visit DuplicateScanEngine::FirstVisit(const FileId& folder, bool descend)
{
    // The flag records whether the folder was descended into. A folder first listed without
    // descent and met again while descending returns SubfoldersOnly: its files are not taken
    // twice, but its subfolders are walked.
    const auto [it, inserted] = listedFolders_.try_emplace(folder, descend);
    if (inserted)
        return Visit::New;
    if (it->second || !descend)
        return Visit::Skip;
    it->second = true; // listed before without its subfolders: now with them
    return Visit::SubfoldersOnly;
}

void DuplicateScanEngine::ScanFolder(const QString& rawFolder, bool descend)
{
    const QString folder = NormalizedFolder(rawFolder);
    // Decides which subfolders the listing enters: none when not descending, and no protected
    // folder while folders are protected.
    const auto enters = [this, descend](const QString& path) {
        return descend && !(Options.ProtectSystemFolders && IsProtectedFolder(path, ProtectedFolders));
    };
    TreeListing tree(folder, enters, [this] { return Stopping(); });
    ScanListed(tree, 0, folder, descend);
}

void DuplicateScanEngine::ScanListed(TreeListing& tree, int index, const QString& folder, bool descend)
{
    const TreeListing::Folder listed = tree.Take(index);
    if (!listed.Open)
        return;
    const Visit visit = FirstVisit(listed.Id, descend);
    // A folder already visited in full, for instance through a bind mount or a second ticked node,
    // is skipped together with everything below it.
    if (visit == Visit::Skip)
        return;
    for (const auto& [entry, subfolder] : listed.Entries) {
        if (Stopping())
            return;
        if (descend && ShowScanMessage)
            ShowScanMessage(folder + entry.Name);
        if (entry.Status.IsFolder) {
            // Only subfolders that the listing gave an index are walked.
            if (subfolder >= 0)
                ScanListed(tree, subfolder, folder + entry.Name + '/', true);
            continue;
        }
        // Symbolic links, devices, pipes and sockets take no part; a folder
        // listed again for its subfolders had its files taken before.
        if (!entry.Status.IsRegularFile || visit == Visit::SubfoldersOnly)
            continue;
        // Folders are listed once, so only a file with several names can be
        // met again.
        if (PassesFilters(entry) && (entry.Status.HardLinks < 2 || linkedFiles_.insert(entry.Status.Id).second))
            TakeEntry(folder, entry);
    }
}

bool DuplicateScanEngine::PassesFilters(const DirectoryEntry& entry) const
{
    const int64_t size = entry.Status.Size;
    // With the zero-size filter only empty files pass. ChooseZeroSizeFiles clears SkipEmpty, so
    // the last check does not reject them.
    if (Options.Type == TypeFilter::ZeroSize && size != 0)
        return false;
    const int typeGroup = ExtensionGroupOf(Options.Type);
    if (typeGroup >= 0 && !InFileGroup(typeGroup, entry.Name))
        return false;
    if (Options.ProtectSystemFiles && InFileGroup(fgSystem, entry.Name))
        return false;
    // Example: with the limit at 1024 KB, a file under 1048576 bytes is left out.
    if (Options.SizeLimit && size < int64_t(Options.SizeLimitKb) * 1024)
        return false;
    return !(Options.SkipEmpty && size == 0);
}

void DuplicateScanEngine::TakeEntry(const QString& folder, const DirectoryEntry& entry)
{
    if (Options.Criterion == ScanCriterion::SameByte)
        contentFiles_.push_back({entry.Name, folder, entry.Status.Size, entry.Status.Modified, entry.Status.Created});
    else if (!OfferByName(folder, entry) && entry.Name.contains('.'))
        FoundGroup(folder, entry);
}

// At most one group bears a name: every later file of that name is taken by
// it, as a member or as a discarded near-match.
bool DuplicateScanEngine::OfferByName(const QString& folder, const DirectoryEntry& entry)
{
    const auto it = groupByName_.find(entry.Name);
    if (it == groupByName_.end())
        return false;
    const TSearchStat& group = groups_[it->second];
    // The file is compared with the founder's size and time, not with the latest member's.
    const bool sizeOk = !Options.SameSize || entry.Status.Size == group.Size;
    const bool dateOk = !Options.SameDate || entry.Status.Modified == group.Modified;
    if (sizeOk && dateOk)
        AddMember(it->second, folder, entry);
    // Returns true even for a near-match, so a file that does not match neither joins the group
    // nor founds a second group of that name.
    return true;
}

void DuplicateScanEngine::FoundGroup(const QString& folder, const DirectoryEntry& entry)
{
    TSearchStat group;
    group.Name = entry.Name;
    group.Path = folder;
    group.Size = entry.Status.Size;
    group.Modified = entry.Status.Modified;
    const int index = int(groups_.size());
    groups_.push_back(std::move(group));
    groupByName_.emplace(entry.Name, index);
    AddMember(index, folder, entry);
}

void DuplicateScanEngine::AddMember(int index, const QString& folder, const DirectoryEntry& entry)
{
    TSearchStat& group = groups_[index];
    group.Items.push_back({entry.Name, folder, entry.Status.Size, entry.Status.Modified, entry.Status.Created});
    // Example: the second member counts the group and both files, giving 1 and 2. A third member
    // adds only the file, giving 1 and 3.
    if (group.Count() == 2)
        CountMembers(2);
    else if (group.Count() > 2)
        duplicateFiles_ += 1;
}

// A group that has just reached two members (or was formed with `members`).
void DuplicateScanEngine::CountMembers(int members)
{
    ++duplicateGroups_;
    duplicateFiles_ += members;
}
