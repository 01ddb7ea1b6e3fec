/*
 * Converts between a grid's first visible row or column, a 0..kPositionRange position and a thumb
 * offset on the track, so a dragged thumb maps back to the row it shows.
 */
#include "core/tasks/GridScroll.h"

#include <algorithm>
#include <cmath>

namespace GridScroll {

int Position(int first, int highest)
{
    if (highest <= 0)
        return -1;
    // Rounds to the nearest step: first 5 of highest 10 gives lround(63.5) = 64.
    return int(std::lround(double(first) * kPositionRange / highest));
}

int ThumbOffset(int trackLength, int thumbLength, int position)
{
    const int room = trackLength - thumbLength;
    // Position -1, meaning everything fits, puts the thumb at the track's start.
    if (room <= 0 || position <= 0)
        return 0;
    // Integer division rounds down: track 200, thumb 40 and position 64 give 160 * 64 / 127 = 80.
    return room * position / kPositionRange;
}

int PositionFromOffset(int offset, int trackLength, int thumbLength)
{
    const int room = trackLength - thumbLength;
    if (room <= 0)
        return 0;
    // Offset 80 with room 160 gives floor(63.5) = 63. FirstFromPosition(63, 10) then gives
    // lround(4.96) = 5, which is the row the drag started from.
    return int(std::floor(double(offset) / room * kPositionRange));
}

int FirstFromPosition(int position, int highest)
{
    if (highest <= 0)
        return 0;
    return std::clamp(int(std::lround(double(position) * highest / kPositionRange)), 0, highest);
}

int ClampOffset(int offset, int trackLength, int thumbLength)
{
    return std::clamp(offset, 0, std::max(0, trackLength - thumbLength));
}

} // namespace GridScroll
