/*
 * Picks the largest unit of which bytes holds at least one whole: 1536 gives 1536/1024 = 1, so the
 * result is "1.50 KB".
 */
#include "core/app/FileSize.h"

QString FormatFileSize(int64_t bytes)
{
    constexpr int64_t kKB = 1024, kMB = 1048576, kGB = 1073741824;
    if (bytes / kGB != 0)
        return QString::asprintf("%.2f GB", double(bytes) / kGB);
    if (bytes / kMB != 0)
        return QString::asprintf("%.2f MB", double(bytes) / kMB);
    if (bytes / kKB != 0)
        return QString::asprintf("%.2f KB", double(bytes) / kKB);
    return QString::number(bytes) + " Byte(s)";
}
