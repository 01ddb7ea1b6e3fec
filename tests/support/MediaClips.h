#pragma once
#include <QString>

// Short media files made at test time from FFmpeg's test sources (testsrc
// picture, sine tone) with the converter itself: MPEG-4 picture and PCM
// sound in Matroska, so every output format starts from the same kind of
// input.
struct ClipShape {
    double Seconds = 0.5;
    int Width = 160;
    int Height = 120;
    QString Rate = "25"; // FFmpeg's rate notation
    int SampleRate = 44100;
    bool Video = true;
    bool Audio = true;
};

// Writes the clip to `path` (a ".mkv" name); false on failure.
bool MakeTestClip(const QString& path, const ClipShape& shape = {});
