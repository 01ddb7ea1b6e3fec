#pragma once
// What an encoder insists on, picked the way the FFmpeg command line picks
// it when the user chose nothing: the supported value nearest to the input's.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include <QString>

// The pixel formats the encoder may be given, "|"-separated for the format
// filter (which picks the least lossy); empty when it takes any. A requested
// format the encoder lacks is replaced by its nearest supported one.
QString EncoderPixelFormats(const AVCodec* encoder, AVPixelFormat requested, AVPixelFormat input);
// The nearest rate the encoder supports (MPEG-1/2 take only standard rates).
AVRational EncoderFrameRate(const AVCodec* encoder, AVRational wanted);
// Picture sizes must be multiples of this.
int EncoderSizeAlignment(const AVCodec* encoder);
// For encoders that take only a few standard sizes (H.261, H.263): the one
// nearest in area to width x height, written back; other encoders leave the
// size alone.
void EncoderStandardSize(const AVCodec* encoder, int& width, int& height);
QString EncoderSampleFormats(const AVCodec* encoder);
int EncoderSampleRate(const AVCodec* encoder, int wanted);
// The layout the encoder supports that is closest to the wanted one, copied
// into *chosen; an FFmpeg error code when the copy fails.
int EncoderChannelLayout(const AVCodec* encoder, const AVChannelLayout& wanted, AVChannelLayout* chosen);
