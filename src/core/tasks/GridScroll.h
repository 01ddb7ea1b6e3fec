#pragma once

// The arithmetic of the main window's home-made scroll bars. A grid reports
// its scroll position as 0..127; a thumb slides along a track.
namespace GridScroll {

inline constexpr int kPositionRange = 127;

// first: the first visible row (or column) counted from the first scrollable
// one, 0-based; highest: the largest value first can take. -1 when
// everything fits (highest 0).
int Position(int first, int highest);

// Thumb offset on the track for a grid position, rounded down; a negative
// position gives 0.
int ThumbOffset(int trackLength, int thumbLength, int position);

// Grid position for a dragged thumb offset, rounded down.
int PositionFromOffset(int offset, int trackLength, int thumbLength);

// The first row (or column) that shows a grid position, nearest.
int FirstFromPosition(int position, int highest);

// A dragged thumb offset kept within 0..track - thumb.
int ClampOffset(int offset, int trackLength, int thumbLength);

} // namespace GridScroll
