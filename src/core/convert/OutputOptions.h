#pragma once
#include <QString>

// Conversion options of one output. An empty text or -1 means "not set":
// the converter then keeps FFmpeg's default for the chosen container.
// Bit rates are in bit/s, the sample rate in Hz, the volume on FFmpeg's
// scale where 256 leaves the level unchanged.
struct TOutputOptions {
    QString FileName;
    QString FileExt;
    QString FileFormat;
    QString AudioCodec;
    bool DisableAudio = false;
    int AudioVolume = -1;
    int AudioChannels = -1;
    int AudioSampleRate = -1;
    int AudioBitrate = -1;
    QString VideoCodec;
    bool DisableVideo = false;
    QString FrameRate;
    QString FrameSize;
    QString FrameAspectRatio;
    int VideoBitrate = -1;
    int TargetType = 0;   // 0 none, 1 "vcd", 2 "svcd", 3 "dvd"
    int NormType = 0;     // 0 "auto", 1 "pal", 2 "ntsc"; others count as "auto"
    int FallbackNorm = 1; // 1 PAL, anything else NTSC
    QString ExtOptions;   // "name=value" lines separated by CR LF
};
