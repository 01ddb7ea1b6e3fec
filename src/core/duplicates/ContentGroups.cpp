/*
 * Turns the files a scan found into groups of equal content. Files are bucketed by size, and a
 * file alone in its size forms its group at once. Sizes with several files are split by
 * SplitByContent on several threads; each thread takes the next size from a shared counter and
 * writes only that size's slot of results. Sorting the groups by their founder's walk position
 * then restores the order a one-by-one pass would give.
 */
#include "core/duplicates/ContentGroups.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <unordered_map>

namespace {
// A group and the walk position of its founder, which orders the groups.
struct Founded {
    int founder;
    TSearchStat group;
};

// The group one class of equal files forms (none when no member has a dot
// in its name); `members` are walk positions in ascending order.
std::optional<Founded> FormGroup(const std::vector<FoundFile>& files, const std::vector<int>& members, bool sameDate)
{
    // The founder is the first member in walk order whose name has a dot. Members found before it
    // are left out of the group.
    const auto founder = std::find_if(members.begin(), members.end(),
                                      [&](int i) { return files[size_t(i)].Name.contains('.'); });
    if (founder == members.end())
        return std::nullopt;
    const FoundFile& first = files[size_t(*founder)];
    Founded result{*founder, {first.Name, first.Folder, first.Size, first.Modified, {}}};
    for (auto it = founder; it != members.end(); ++it) {
        const FoundFile& file = files[size_t(*it)];
        // The founder always passes this test, so it is always the first item.
        if (sameDate && file.Modified != first.Modified)
            continue;
        result.group.Items.push_back({file.Name, file.Folder, file.Size, file.Modified, file.Created});
    }
    return result;
}
} // namespace

std::vector<TSearchStat> GroupByContent(const std::vector<FoundFile>& files, bool sameDate,
                                        const StopRequested& stop, const GroupFormed& formed)
{
    std::unordered_map<int64_t, std::vector<int>> bySize;
    for (int i = 0; i < int(files.size()); ++i)
        bySize[files[size_t(i)].Size].push_back(i);

    std::vector<Founded> founded;
    std::vector<const std::vector<int>*> shared; // sizes with several files
    for (const auto& [size, members] : bySize) {
        if (members.size() > 1)
            shared.push_back(&members);
        else if (auto group = FormGroup(files, members, sameDate))
            founded.push_back(std::move(*group));
    }
    // The most bytes first, so that no thread is left with a big size at the end.
    std::sort(shared.begin(), shared.end(), [&](const auto* a, const auto* b) {
        // Ordered by size times count; for example, 3 files of 10 MB (30 MB) come before 1000
        // files of 1 KB (about 1 MB).
        return files[size_t(a->front())].Size * int64_t(a->size()) > files[size_t(b->front())].Size * int64_t(b->size());
    });

    std::vector<std::vector<Founded>> results(shared.size());
    std::atomic<size_t> next = 0;
    const auto work = [&] {
        // The atomic increment hands each size to one thread only.
        for (size_t job; (job = next++) < shared.size();) {
            const std::vector<int>& members = *shared[job];
            std::vector<QString> paths;
            paths.reserve(members.size());
            for (const int i : members)
                paths.push_back(files[size_t(i)].Folder + files[size_t(i)].Name);
            const auto classes = SplitByContent(paths, files[size_t(members.front())].Size, stop);
            // After a stop this thread takes no more sizes, and the groups of sizes finished so
            // far stay in `results`.
            if (!classes)
                return;
            for (const std::vector<int>& positions : *classes) {
                std::vector<int> walkOrder;
                // Positions inside the size are mapped back to walk positions; these stay
                // ascending because `members` is ascending.
                for (const int p : positions)
                    walkOrder.push_back(members[size_t(p)]);
                if (auto group = FormGroup(files, walkOrder, sameDate)) {
                    if (group->group.Count() > 1 && formed)
                        formed(group->group.Count());
                    results[job].push_back(std::move(*group));
                }
            }
        }
    };
    {
        std::vector<std::jthread> threads;
        // The calling thread works too, so there are at most ReadingThreads threads and never more
        // than there are sizes. The jthreads join when the block ends.
        for (size_t t = 1; t < std::min(size_t(ReadingThreads()), shared.size()); ++t)
            threads.emplace_back(work);
        work();
    }

    for (std::vector<Founded>& part : results)
        std::move(part.begin(), part.end(), std::back_inserter(founded));
    std::sort(founded.begin(), founded.end(), [](const Founded& a, const Founded& b) { return a.founder < b.founder; });
    std::vector<TSearchStat> groups;
    groups.reserve(founded.size());
    for (Founded& f : founded)
        groups.push_back(std::move(f.group));
    return groups;
}
