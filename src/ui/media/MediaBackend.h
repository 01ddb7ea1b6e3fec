#pragma once

// Picks Qt Multimedia's GStreamer engine for playback unless QT_MEDIA_BACKEND
// already names one. Qt 6.4's FFmpeg engine crashes on machines without a
// sound device; GStreamer plays such files silently. Call it before the
// first multimedia object is made (in practice: before QApplication).
void SelectMediaBackend();
