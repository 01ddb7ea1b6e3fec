#pragma once
#include <QString>

#include <optional>

// The disc target presets (TargetType 1 "vcd", 2 "svcd", 3 "dvd"), which
// override every setting they name.
enum class TvNorm { Pal, Ntsc };

struct DiscTarget {
    const char* Name;          // also the muxer
    const char* VideoCodec;
    const char* AudioCodec;
    int PalWidth, PalHeight, NtscWidth, NtscHeight;
    int VideoBitrate, MaxRate, MinRate, BufSize; // bit/s, bits
    int AudioBitrate, SampleRate;                // bit/s, Hz
    bool AlwaysStereo;          // false: only mono becomes stereo
    int PacketSize;
    int MuxRate;                // 0: not set
    double MuxPreload;          // seconds, 0: not set
    bool ScanOffset;
    const char* DefaultAspect;

    int Width(TvNorm norm) const { return norm == TvNorm::Pal ? PalWidth : NtscWidth; }
    int Height(TvNorm norm) const { return norm == TvNorm::Pal ? PalHeight : NtscHeight; }
    static QString FrameRate(TvNorm norm) { return norm == TvNorm::Pal ? "25" : "30000/1001"; }
    static int Gop(TvNorm norm) { return norm == TvNorm::Pal ? 15 : 18; }
};

// The preset of a TargetType, nullptr for 0 or an unknown value.
const DiscTarget* DiscTargetOf(int targetType);

// What the norm choice decides on its own: PAL or NTSC for "pal"/"ntsc",
// and for "auto" (0 or any other value) the norm of the chosen frame rate
// (25 PAL; 29.97 or 23.976 NTSC). Empty when the input's streams must decide.
std::optional<TvNorm> NormOfChoice(int normType, double frameRate);
// The norm a stream's frame rate implies, if any.
std::optional<TvNorm> NormOfRate(double frameRate);
TvNorm FallbackNormOf(int fallbackNorm);
