#pragma once
#include <QList>

#include <chrono>

// Rules of the start-up panel of latest videos that need no screen.

// The panel's timers. Tests shorten them through LatestVideosTimings().
struct LatestVideosTimings {
    std::chrono::milliseconds PageDelay{30000};  // from creation to the requests
    std::chrono::milliseconds ShowDelay{30000};  // from the requests to showing
    std::chrono::milliseconds ImageRetry{10000}; // between thumbnail retry rounds
    std::chrono::milliseconds SlideStep{1};      // between two steps of the slide-in
};
LatestVideosTimings& PanelTimings();

// A row's thumbnail tries: 0 when added, one more per retry, this once the
// picture has arrived.
constexpr int kThumbnailArrived = -1;
constexpr int kMaxThumbnailRetries = 5;

// One retry round over the rows' tries: every row with tries from 0 to
// kMaxThumbnailRetries - 1 counts one more and is listed (row indexes, in
// order). An empty list ends the retries.
QList<int> ThumbnailRetryRound(QList<int>& tries);

// Where the panel sits: right-aligned, screen height less 128 pixels high
// (at least its minimum), and where the slide-in that starts with its top at
// the screen's bottom edge and moves up 5 pixels a step comes to rest: the
// first step at or above 64 pixels above the bottom edge.
constexpr int kSlideStep = 5;
struct PanelPlacement {
    int Height;
    int StartTop;
    int RestTop;
};
PanelPlacement PlacePanel(int screenTop, int screenHeight, int minimumHeight);
