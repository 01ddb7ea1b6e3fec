#pragma once
#include "core/convert/FfmpegHandles.h"
#include "core/convert/OutputOptions.h"

#include <QString>
#include <QStringList>

#include <optional>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libavutil/rational.h>
}

// What one output asks of FFmpeg once TOutputOptions have been checked
// against the probed input. Zero sizes, rates and ratios mean "as the
// input"; null encoders mean the output has no such stream.
struct VideoPlan {
    const AVCodec* Encoder = nullptr;
    int InputStream = -1;
    int Width = 0;
    int Height = 0;
    AVRational FrameRate{0, 1};
    AVRational AspectRatio{0, 1};          // display aspect
    AVPixelFormat PixelFormat = AV_PIX_FMT_NONE; // asked for; the encoder may not take it
    Dictionary Options;                    // encoder options ("b", "g", "maxrate", ...)
};

struct AudioPlan {
    const AVCodec* Encoder = nullptr;
    int InputStream = -1;
    int Volume = -1;     // 256 = unchanged
    int Channels = 0;
    int SampleRate = 0;
    Dictionary Options;
};

struct OutputPlan {
    QString FileName;
    const AVOutputFormat* Format = nullptr;
    VideoPlan Video;
    AudioPlan Audio;
    Dictionary MuxerOptions;
};

struct PlanResult {
    std::optional<OutputPlan> Plan;
    QString Error;      // why the output is refused
    QStringList Notes;  // substitutions made (a missing encoder replaced, ...)
};

// Checks the options against FFmpeg and the probed input and applies them in
// their order: format; audio encoder, audio off, volume, channels, sample
// rate, audio bit rate; video encoder, video off, frame rate, size, aspect,
// video bit rate; the disc target with its norm; ExtOptions.
PlanResult PlanOutput(const TOutputOptions& options, const AVFormatContext& input);
