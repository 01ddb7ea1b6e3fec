#pragma once
#include "core/duplicates/FileContent.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Finds the groups that can hold a file's content: those of its size whose
// founder has the same first bytes, in founding order. A group whose size no
// other file has is never read; the first bytes of a file are read once a
// second group of its size is in question.
class ContentGroupIndex {
public:
    // The candidate groups for `entry` (indexes into `founders`), or nullptr
    // when there is none or a read was abandoned.
    const std::vector<int>* Candidates(ContentDigest& entry, std::vector<ContentDigest>& founders,
                                       const BeforeBlock& beforeBlock);
    // A new group `group` founded by `founder`, after Candidates() was asked
    // about it.
    void Add(int group, ContentDigest& founder, const BeforeBlock& beforeBlock);
    void Clear();

private:
    struct SizeAndHead {
        int64_t size;
        uint32_t head;
        bool operator==(const SizeAndHead&) const = default;
    };
    struct Hash {
        size_t operator()(const SizeAndHead& key) const noexcept
        {
            return std::hash<int64_t>()(key.size) ^ (size_t(key.head) << 1);
        }
    };

    std::unordered_set<int64_t> sizes_;                // sizes that have a group
    std::unordered_map<int64_t, int> unreadBySize_;    // the first group of a size, not yet read
    std::unordered_map<SizeAndHead, std::vector<int>, Hash> byHead_;
};
