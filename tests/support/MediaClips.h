#pragma once
#include <QByteArray>
#include <QString>

// Short media files made at test time from FFmpeg's test sources (testsrc
// picture, sine tone) with the converter itself. By default MPEG-4 picture
// and PCM sound in Matroska, so every output format starts from the same
// kind of input; the other fields make files the way other programs make
// them (the container follows from the file name).
struct ClipShape {
    double Seconds = 0.5;
    int Width = 160;
    int Height = 120;
    QString Rate = "25"; // FFmpeg's rate notation
    int SampleRate = 44100;
    bool Video = true;
    bool Audio = true;
    QString VideoCodec = "mpeg4";
    QString AudioCodec = "pcm_s16le";
    int Channels = 0;         // 0: the tone's own, mono
    QString PictureFilter{};  // follows the test picture, e.g. a select that leaves gaps
    QString ExtOptions{};     // further converter options, one per line ("bf=2")
    QByteArray FourCC{};      // AVI: the picture's tag, written over the one the muxer chose
};

// Writes the clip to `path`; false on failure.
bool MakeTestClip(const QString& path, const ClipShape& shape = {});
// A raw YUV 4:2:0 picture-only clip (YUV4MPEG2) of any size, odd ones
// included, which the converter would round to even.
bool MakeRawPictureClip(const QString& path, int width, int height, int frames);
