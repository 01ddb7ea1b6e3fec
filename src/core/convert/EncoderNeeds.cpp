/*
 * Fits conversion parameters to what one encoder supports: pixel formats, frame rates, picture
 * sizes, sample formats, sample rates and channel layouts. Each function reads the matching list
 * on the encoder's AVCodec and keeps the wanted value when that list is absent; otherwise it takes
 * the nearest listed entry. Results come back as values or as "|"-joined names for format filters,
 * except that EncoderStandardSize writes through its arguments and EncoderChannelLayout fills
 * *chosen.
 */
#include "core/convert/EncoderNeeds.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <QStringList>

#include <cstdlib>
#include <vector>

namespace {
// Without unofficial compliance the JPEG encoders take only full-range YUV.
std::vector<AVPixelFormat> CompliantPixelFormats(const AVCodec* encoder)
{
    // An empty result means the encoder lists no formats; otherwise the copy keeps the
    // AV_PIX_FMT_NONE end that avcodec_find_best_pix_fmt_of_list needs.
    std::vector<AVPixelFormat> formats;
    if (!encoder->pix_fmts)
        return formats;
    for (const AVPixelFormat* p = encoder->pix_fmts; *p != AV_PIX_FMT_NONE; ++p) {
        const bool limitedYuv = *p == AV_PIX_FMT_YUV420P || *p == AV_PIX_FMT_YUV422P || *p == AV_PIX_FMT_YUV444P;
        if (encoder->id == AV_CODEC_ID_MJPEG && limitedYuv)
            continue;
        formats.push_back(*p);
    }
    formats.push_back(AV_PIX_FMT_NONE);
    return formats;
}
} // namespace

QString EncoderPixelFormats(const AVCodec* encoder, AVPixelFormat requested, AVPixelFormat input)
{
    const std::vector<AVPixelFormat> formats = CompliantPixelFormats(encoder);
    if (requested != AV_PIX_FMT_NONE) {
        // A supported request is kept as is; an unsupported one is replaced by the best match from
        // the compliant list, so limited-range YUV asked of MJPEG becomes one of its remaining
        // formats.
        AVPixelFormat chosen = requested;
        if (!formats.empty()) {
            bool supported = false;
            // The loop also reaches the AV_PIX_FMT_NONE end, but that cannot match because
            // requested is not NONE here.
            for (AVPixelFormat f : formats)
                supported = supported || f == requested;
            if (!supported)
                chosen = avcodec_find_best_pix_fmt_of_list(formats.data(), requested, 0, nullptr);
        }
        return av_get_pix_fmt_name(chosen);
    }
    if (formats.empty())
        return {};
    // Only the input's own format when the encoder takes it, which spares a
    // conversion; otherwise every supported one, for the filter to choose.
    QStringList names;
    for (AVPixelFormat f : formats) {
        if (f == AV_PIX_FMT_NONE)
            break;
        if (f == input)
            return av_get_pix_fmt_name(f);
        names << av_get_pix_fmt_name(f);
    }
    return names.join('|');
}

AVRational EncoderFrameRate(const AVCodec* encoder, AVRational wanted)
{
    if (!encoder->supported_framerates)
        return wanted;
    std::vector<AVRational> rates;
    // supported_framerates ends with a zero numerator. Only the entries before it are copied, so
    // the {0, 0} end that av_find_nearest_q_idx needs is added back after any cut.
    for (const AVRational* r = encoder->supported_framerates; r->num; ++r)
        rates.push_back(*r);
    // MPEG-1 lists the eight standard rates first, then unofficial ones its
    // encoder opens only when told to break the standard.
    constexpr size_t StandardMpeg1Rates = 8;
    if (encoder->id == AV_CODEC_ID_MPEG1VIDEO && rates.size() > StandardMpeg1Rates)
        rates.resize(StandardMpeg1Rates);
    rates.push_back({0, 0});
    return rates[av_find_nearest_q_idx(wanted, rates.data())];
}

int EncoderSizeAlignment(const AVCodec* encoder)
{
    switch (encoder->id) {
    case AV_CODEC_ID_RV10: return 16;
    case AV_CODEC_ID_RV20: return 4;
    default: return 2;
    }
}

void EncoderStandardSize(const AVCodec* encoder, int& width, int& height)
{
    struct Size {
        int Width, Height;
    };
    static const std::vector<Size> h261 = {{176, 144}, {352, 288}};
    static const std::vector<Size> h263 = {{128, 96}, {176, 144}, {352, 288}, {704, 576}, {1408, 1152}};
    const std::vector<Size>* sizes = encoder->id == AV_CODEC_ID_H261   ? &h261
                                     : encoder->id == AV_CODEC_ID_H263 ? &h263
                                                                       : nullptr;
    if (!sizes)
        return;
    // Areas are computed in 64 bits so large picture sizes cannot overflow int.
    const int64_t area = int64_t(width) * height;
    Size best = sizes->front();
    for (const Size& size : *sizes) {
        // An exact standard size returns at once and leaves the size untouched. Otherwise only a
        // strictly closer area replaces best, so ties keep the earlier size. E.g. 320x240 (76800)
        // for H.263 is 64512 from 128x96, 51456 from 176x144 and 24576 from 352x288, so it becomes
        // 352x288.
        if (size.Width == width && size.Height == height)
            return;
        if (std::llabs(int64_t(size.Width) * size.Height - area) < std::llabs(int64_t(best.Width) * best.Height - area))
            best = size;
    }
    width = best.Width;
    height = best.Height;
}

QString EncoderSampleFormats(const AVCodec* encoder)
{
    QStringList names;
    // A null list ends the loop at once and gives an empty string.
    for (const AVSampleFormat* f = encoder->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f)
        names << av_get_sample_fmt_name(*f);
    return names.join('|');
}

int EncoderSampleRate(const AVCodec* encoder, int wanted)
{
    if (!encoder->supported_samplerates)
        return wanted;
    // Starting from the first listed rate means a listed value always comes back, and ties keep
    // the earlier rate. E.g. with 48000 and 32000 listed, a wanted 44100 is 3900 from 48000 and
    // 12100 from 32000, so 48000 is chosen.
    int best = encoder->supported_samplerates[0];
    for (const int* rate = encoder->supported_samplerates; *rate; ++rate)
        if (std::abs(*rate - wanted) < std::abs(best - wanted))
            best = *rate;
    return best;
}

int EncoderChannelLayout(const AVCodec* encoder, const AVChannelLayout& wanted, AVChannelLayout* chosen)
{
    const AVChannelLayout* best = nullptr;
    // ch_layouts ends with a layout of zero channels. An identical layout stops the search;
    // otherwise the layout with the nearest channel count wins, with the first one winning a tie.
    for (const AVChannelLayout* l = encoder->ch_layouts; l && l->nb_channels; ++l) {
        if (!av_channel_layout_compare(l, &wanted)) {
            best = l;
            break;
        }
        if (!best || std::abs(l->nb_channels - wanted.nb_channels) < std::abs(best->nb_channels - wanted.nb_channels))
            best = l;
    }
    if (best)
        return av_channel_layout_copy(chosen, best);
    // With no list, a native-order wanted layout is copied as is; any other order is replaced by
    // FFmpeg's default layout for that channel count, which reports no error, hence 0.
    if (wanted.order == AV_CHANNEL_ORDER_NATIVE)
        return av_channel_layout_copy(chosen, &wanted);
    av_channel_layout_default(chosen, wanted.nb_channels);
    return 0;
}
