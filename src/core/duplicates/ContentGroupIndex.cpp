/*
 * Indexes content groups by size and then by the first bytes of their founder, so that a file is
 * compared only with groups that could hold it. Add records the first group of a size without
 * reading it. Candidates reads that founder's head lazily, the first time another file of the same
 * size asks. Each new file must go through Candidates before Add.
 */
#include "core/duplicates/ContentGroupIndex.h"

const std::vector<int>* ContentGroupIndex::Candidates(ContentDigest& entry, std::vector<ContentDigest>& founders,
                                                       const BeforeBlock& beforeBlock)
{
    const int64_t size = entry.Size();
    if (!sizes_.contains(size))
        return nullptr;
    const std::optional<uint32_t> head = entry.Head(beforeBlock);
    if (!head)
        return nullptr;
    if (const auto unread = unreadBySize_.find(size); unread != unreadBySize_.end()) {
        ContentDigest& founder = founders[size_t(unread->second)];
        const std::optional<uint32_t> founderHead = founder.Head(beforeBlock);
        founder.CloseFile();
        // No head on a founder that is still readable means the read was abandoned. The unread
        // entry is kept, so a later call reads it again.
        if (!founderHead && !founder.Unreadable())
            return nullptr; // abandoned: try again next time
        if (founderHead) {
            // It was founded before every other group of its size.
            std::vector<int>& groups = byHead_[{size, *founderHead}];
            groups.insert(groups.begin(), unread->second);
        }
        unreadBySize_.erase(unread);
    }
    const auto it = byHead_.find({size, *head});
    return it == byHead_.end() ? nullptr : &it->second;
}

void ContentGroupIndex::Add(int group, ContentDigest& founder, const BeforeBlock& beforeBlock)
{
    const int64_t size = founder.Size();
    if (sizes_.insert(size).second) {
        unreadBySize_.emplace(size, group);
        return;
    }
    if (const std::optional<uint32_t> head = founder.Head(beforeBlock))
        byHead_[{size, *head}].push_back(group);
}

void ContentGroupIndex::Clear()
{
    sizes_.clear();
    unreadBySize_.clear();
    byHead_.clear();
}
