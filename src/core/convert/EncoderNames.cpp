/*
 * Maps encoder names from the settings lists to what this FFmpeg offers and checks whether a name
 * is on those lists. When the requested encoder is missing, it picks one that the output container
 * accepts.
 */
#include "core/convert/EncoderNames.h"

#include "core/convert/ConversionSettings.h"

#include <QHash>

#include <vector>

QString CurrentEncoderName(const QString& name)
{
    static const QHash<QString, QString> renamed = {
        {"libamr_nb", "libopencore_amrnb"}, {"libamr_wb", "libvo_amrwbenc"}, {"libfaac", "aac"}};
    return renamed.value(name, name);
}

bool IsListedEncoderName(const QString& name)
{
    // The NoChange entry never counts as a listed encoder, even if a choices list holds it.
    return name != NoChange && (VideoEncoderChoices().contains(name) || AudioEncoderChoices().contains(name));
}

namespace {
bool Accepts(const AVOutputFormat* format, const AVCodec* encoder)
{
    // avformat_query_codec gives 1 only when the muxer is known to store the codec, so 0 and
    // negative "unknown" answers both count as refusal; a null encoder, one not built in, is
    // skipped.
    return encoder && avformat_query_codec(format, encoder->id, FF_COMPLIANCE_NORMAL) == 1;
}
} // namespace

const AVCodec* FallbackEncoder(const AVOutputFormat* format, const QString& fileName, AVMediaType type)
{
    // The container's default codec for this file name is returned without the Accepts check, as
    // soon as an encoder for it exists.
    const AVCodecID own = av_guess_codec(format, nullptr, fileName.toUtf8().constData(), nullptr, type);
    if (own != AV_CODEC_ID_NONE)
        if (const AVCodec* encoder = avcodec_find_encoder(own))
            return encoder;
    static const std::vector<const char*> audio = {"aac", "libmp3lame", "mp2", "ac3", "libvorbis", "flac",
                                                   "pcm_s16le"};
    static const std::vector<const char*> video = {"mpeg4", "libx264", "mpeg2video", "mjpeg", "libtheora"};
    // Names are tried in list order, so earlier entries are preferred when several are accepted.
    for (const char* name : type == AVMEDIA_TYPE_AUDIO ? audio : video) {
        const AVCodec* encoder = avcodec_find_encoder_by_name(name);
        if (Accepts(format, encoder))
            return encoder;
    }
    return nullptr;
}
