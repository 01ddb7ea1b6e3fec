/*
 * Formats millisecond times as hh:mm:ss within one day, for the player's and capture window's
 * labels.
 */
#include "core/media/PlayTime.h"

QString FormatTimeOfDay(int64_t ms)
{
    constexpr int64_t kDayMs = 24LL * 60 * 60 * 1000;
    // 90061000 ms (25 h 1 min 1 s) wraps to 01:01:01.
    const int64_t seconds = ms <= 0 ? 0 : (ms % kDayMs) / 1000;
    return QString::asprintf("%02d:%02d:%02d", int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
}

QString FormatPlayTime(int64_t positionMs, int64_t lengthMs)
{
    return FormatTimeOfDay(positionMs) + " / " + FormatTimeOfDay(lengthMs);
}
