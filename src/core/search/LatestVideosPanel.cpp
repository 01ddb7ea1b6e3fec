/*
 * Holds the latest-videos panel's screen-free rules: one shared set of timings, a thumbnail retry
 * round over per-row try counts, and the panel's height and slide-in positions.
 */
#include "core/search/LatestVideosPanel.h"

#include <algorithm>

LatestVideosTimings& PanelTimings()
{
    static LatestVideosTimings timings;
    return timings;
}

QList<int> ThumbnailRetryRound(QList<int>& tries)
{
    QList<int> retried;
    for (int row = 0; row < tries.size(); ++row) {
        // Skips arrived rows (-1) and exhausted ones: tries {0, -1, 4, 5} become {1, -1, 5, 5},
        // and rows {0, 2} are returned.
        if (tries[row] >= 0 && tries[row] < kMaxThumbnailRetries) {
            ++tries[row];
            retried.append(row);
        }
    }
    return retried;
}

PanelPlacement PlacePanel(int screenTop, int screenHeight, int minimumHeight)
{
    PanelPlacement placement;
    placement.Height = std::max(minimumHeight, screenHeight - 128);
    placement.StartTop = screenTop + screenHeight;
    const int line = screenTop + screenHeight - placement.Height - 64;
    const int steps = (placement.StartTop - line + kSlideStep - 1) / kSlideStep;
    placement.RestTop = placement.StartTop - std::max(0, steps) * kSlideStep;
    return placement;
}
