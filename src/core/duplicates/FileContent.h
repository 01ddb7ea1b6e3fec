#pragma once
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Asked before each block of file data is read; true abandons the read
// (a stop was requested).
using StopRequested = std::function<bool()>;

// The standard CRC-32 (zlib's crc32) of a whole regular file; nullopt when
// the file cannot be read or the read was abandoned. Symbolic links are not
// followed.
std::optional<uint32_t> FileCrc32(const QString& path, const StopRequested& stop = {});

// Splits files that all have `size` bytes into classes of equal content by
// reading them side by side, block by block (the first and last few
// kilobytes before the rest), and comparing the bytes: each
// file is read at most once, no checksum is computed, and a file stops being
// read as soon as no other file of its class shares its bytes so far. A file
// that cannot be opened or turns out shorter than `size` is a class of its
// own. Classes hold indexes into `paths` in ascending order and come in the
// order of their first member; nullopt when a stop was requested.
// Thread-safe: calls for different files may run side by side.
std::optional<std::vector<std::vector<int>>> SplitByContent(const std::vector<QString>& paths, int64_t size,
                                                            const StopRequested& stop = {});

// How many threads read files or folders side by side. Reading waits on the
// disk more than on the processor: a few more threads than cores keep
// several reads under way when the files are not cached.
int ReadingThreads();

// True only when both regular files can be read and hold the same bytes.
bool SameContent(const QString& a, const QString& b);
