/*
 * Builds the compressor lists from FFmpeg's encoders. AviEncoders walks every registered codec and
 * keeps the non-experimental, non-hardware encoders of one media type that the AVI muxer accepts,
 * after an uncompressed first entry; PreselectedVideoCompressor picks an index by preferred name.
 */
#include "core/media/CaptureCompressors.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {
// Names the lists have always shown for these encoders.
QString ReadableName(const AVCodec* codec)
{
    const QString name = QString::fromUtf8(codec->name);
    if (name == "msvideo1")
        return "Microsoft Video 1";
    if (name == "dvvideo")
        return "DV Video Encoder";
    if (name == "msrle")
        return "Microsoft RLE";
    return codec->long_name ? QString::fromUtf8(codec->long_name) : name;
}

QList<CaptureCompressor> AviEncoders(AVMediaType type, const QString& uncompressed)
{
    // Entry 0 is named kDontCompress and carries the raw encoder, which the loop skips so it is
    // not listed twice.
    QList<CaptureCompressor> list{{kDontCompress, uncompressed}};
    const AVOutputFormat* avi = av_guess_format("avi", nullptr, nullptr);
    void* state = nullptr;
    while (const AVCodec* codec = av_codec_iterate(&state)) {
        // Experimental encoders and hardware ones need more than a capture
        // setup gives them.
        if (!av_codec_is_encoder(codec) || codec->type != type ||
            (codec->capabilities & (AV_CODEC_CAP_EXPERIMENTAL | AV_CODEC_CAP_HARDWARE)) ||
            avformat_query_codec(avi, codec->id, FF_COMPLIANCE_NORMAL) != 1 || codec->name == uncompressed)
            continue;
        list.append({ReadableName(codec), QString::fromUtf8(codec->name)});
    }
    return list;
}
} // namespace

QList<CaptureCompressor> VideoCompressors() { return AviEncoders(AVMEDIA_TYPE_VIDEO, "rawvideo"); }

QList<CaptureCompressor> AudioCompressors() { return AviEncoders(AVMEDIA_TYPE_AUDIO, "pcm_s16le"); }

int PreselectedVideoCompressor(const QList<CaptureCompressor>& list)
{
    // Preference follows this name order, not list order; with none present, index 0 (no
    // compression) is chosen.
    for (const char* name : {"Microsoft Video 1", "DV Video Encoder", "Microsoft RLE"}) {
        for (int i = 0; i < list.size(); ++i) {
            if (list[i].Name == name)
                return i;
        }
    }
    return 0;
}
