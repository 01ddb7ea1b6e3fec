#include "core/duplicates/ScanEngine.h"

#include "core/app/FileNameBytes.h"
#include "core/duplicates/FileGroups.h"
#include "core/duplicates/SystemFolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// "//" becomes "/" (one pass, left to right) and the path ends in "/".
QString NormalizedFolder(QString folder)
{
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

// An open folder listing; the folder itself is opened without following a
// symbolic link.
class FolderListing {
public:
    explicit FolderListing(const QString& folder)
    {
        QByteArray path = PathBytes(folder);
        if (path.size() > 1 && path.endsWith('/'))
            path.chop(1);
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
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

DuplicateScanEngine::DuplicateScanEngine() : ProtectedFolders(SystemFolders()) {}

void DuplicateScanEngine::RunScan(const std::vector<FolderTreeNode>& tree)
{
    if (running_)
        return;
    Clear();
    running_ = true;
    state_ = ScanState::Scanning;
    ScanSelection(tree);
    running_ = false;
    if (state_ == ScanState::Scanning)
        state_ = ScanState::Finished;
    if (resetWhenDone_)
        Reset();
}

void DuplicateScanEngine::RequestStop()
{
    if (state_ == ScanState::Scanning)
        state_ = ScanState::StopRequested;
}

void DuplicateScanEngine::Reset()
{
    resetWhenDone_ = running_;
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
    founders_.clear();
    contentIndex_.Clear();
    groupByName_.clear();
    seenFiles_.clear();
    listedFolders_.clear();
    duplicateGroups_ = duplicateFiles_ = 0;
}

bool DuplicateScanEngine::Breathe()
{
    if (Stopping())
        return false;
    if (ProcessPendingEvents)
        ProcessPendingEvents();
    return !Stopping();
}

void DuplicateScanEngine::ScanSelection(const std::vector<FolderTreeNode>& tree)
{
    for (const FolderTreeNode& node : tree) {
        if (!Breathe())
            return;
        if (node.Level == 0 || !node.Ticked)
            continue;
        if (Options.ProtectSystemFolders && IsProtectedFolder(node.Info.Path, ProtectedFolders))
            continue;
        ScanFolder(node.Info.Path, !node.HasLoadedChildren);
    }
}

bool DuplicateScanEngine::FirstVisit(const FileId& folder, bool descend)
{
    const auto [it, inserted] = listedFolders_.try_emplace(folder, descend);
    if (inserted)
        return true;
    if (it->second || !descend)
        return false;
    it->second = true; // listed before without its subfolders: now with them
    return true;
}

void DuplicateScanEngine::ScanFolder(const QString& rawFolder, bool descend)
{
    const QString folder = NormalizedFolder(rawFolder);
    FolderListing listing(folder);
    if (!listing.IsOpen() || !FirstVisit(listing.Id(), descend))
        return;
    while (const char* rawName = listing.Next()) {
        if (!Breathe())
            return;
        const QString name = PathFromBytes(rawName);
        if (name == "." || name == "..")
            continue;
        const QString path = folder + name;
        if (descend && ShowScanMessage)
            ShowScanMessage(path);
        const FileStatus status = ReadFileStatus(listing.Fd(), rawName);
        if (status.IsFolder) {
            if (descend && !(Options.ProtectSystemFolders && IsProtectedFolder(path, ProtectedFolders)))
                ScanFolder(path, true);
            continue;
        }
        if (!status.IsRegularFile)
            continue; // symbolic links, devices, pipes and sockets take no part
        DirectoryEntry entry{name, status, ContentDigest(path, status.Size)};
        if (!PassesFilters(entry) || !seenFiles_.insert(status.Id).second)
            continue;
        if (!OfferToGroups(folder, entry) && !Stopping() && name.contains('.'))
            FoundGroup(folder, entry);
    }
}

bool DuplicateScanEngine::PassesFilters(const DirectoryEntry& entry) const
{
    const int64_t size = entry.Status.Size;
    if (Options.Type == TypeFilter::ZeroSize && size != 0)
        return false;
    const int typeGroup = ExtensionGroupOf(Options.Type);
    if (typeGroup >= 0 && !InFileGroup(typeGroup, entry.Name))
        return false;
    if (Options.ProtectSystemFiles && InFileGroup(fgSystem, entry.Name))
        return false;
    if (Options.SizeLimit && size < int64_t(Options.SizeLimitKb) * 1024)
        return false;
    return !(Options.SkipEmpty && size == 0);
}

bool DuplicateScanEngine::OfferToGroups(const QString& folder, DirectoryEntry& entry)
{
    return Options.Criterion == ScanCriterion::SameName ? OfferByName(folder, entry)
                                                        : OfferByContent(folder, entry);
}

bool DuplicateScanEngine::AcceptsDate(const TSearchStat& group, const DirectoryEntry& entry) const
{
    return !Options.SameDate || entry.Status.Modified == group.Modified;
}

// At most one group bears a name: every later file of that name is taken by
// it, as a member or as a discarded near-match.
bool DuplicateScanEngine::OfferByName(const QString& folder, DirectoryEntry& entry)
{
    const auto it = groupByName_.find(entry.Name);
    if (it == groupByName_.end() || !Breathe())
        return false;
    const TSearchStat& group = groups_[it->second];
    const bool sizeOk = !Options.SameSize || entry.Status.Size == group.Size;
    if (sizeOk && AcceptsDate(group, entry))
        AddMember(it->second, folder, entry);
    return true;
}

// The first candidate group whose founder has the same bytes takes the entry.
bool DuplicateScanEngine::OfferByContent(const QString& folder, DirectoryEntry& entry)
{
    const BeforeBlock beforeBlock = [this] { return Breathe(); };
    const std::vector<int>* candidates = contentIndex_.Candidates(entry.Content, founders_, beforeBlock);
    if (!candidates)
        return false;
    const bool severalCandidates = candidates->size() > 1;
    for (const int index : *candidates) {
        if (!Breathe())
            return false;
        const bool same = SameContent(entry.Content, founders_[index], beforeBlock, severalCandidates);
        founders_[index].CloseFile(); // thousands of groups: only the entry stays open
        if (!same)
            continue;
        if (AcceptsDate(groups_[index], entry))
            AddMember(index, folder, entry);
        return true;
    }
    return false;
}

void DuplicateScanEngine::FoundGroup(const QString& folder, DirectoryEntry& entry)
{
    TSearchStat group;
    group.Name = entry.Name;
    group.Path = folder;
    group.Size = entry.Status.Size;
    group.Modified = entry.Status.Modified;
    const int index = int(groups_.size());
    groups_.push_back(std::move(group));
    if (Options.Criterion == ScanCriterion::SameName) {
        groupByName_.emplace(entry.Name, index);
    } else {
        contentIndex_.Add(index, entry.Content, [this] { return Breathe(); });
        entry.Content.CloseFile();
        founders_.push_back(std::move(entry.Content));
    }
    AddMember(index, folder, entry);
}

void DuplicateScanEngine::AddMember(int index, const QString& folder, const DirectoryEntry& entry)
{
    TSearchStat& group = groups_[index];
    group.Items.push_back({entry.Name, folder, entry.Status.Size, entry.Status.Modified, entry.Status.Created});
    if (group.Count() == 2) {
        ++duplicateGroups_;
        duplicateFiles_ += 2;
    } else if (group.Count() > 2) {
        ++duplicateFiles_;
    }
}
