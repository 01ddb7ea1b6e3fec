/*
 * Tests helpers that fit a request to what an FFmpeg encoder takes (picture size and alignment,
 * frame rate, pixel and sample formats, sample rate and channel layout), and the mapping of old
 * encoder names to current ones, with a fallback encoder for an output format. Each helper is
 * given an encoder that libavcodec finds by name, and either adjusts the values passed in or
 * returns what it would use.
 */
#include "core/convert/EncoderNames.h"
#include "core/convert/EncoderNeeds.h"
#include "core/convert/FfmpegHandles.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {
// A missing encoder is a test failure, but the null pointer is still returned to the caller.
const AVCodec* Encoder(const char* name)
{
    const AVCodec* encoder = avcodec_find_encoder_by_name(name);
    EXPECT_TRUE(encoder) << name;
    return encoder;
}
} // namespace

TEST(EncoderNeeds, PictureNeeds)
{
    int width = 160, height = 120;
    // h263 moves 160x120 to 176x144, h261 moves 1280x720 to 352x288, and mpeg4 keeps an odd 161.
    EncoderStandardSize(Encoder("h263"), width, height);
    EXPECT_EQ(QString("%1x%2").arg(width).arg(height), "176x144");
    width = 1280, height = 720;
    EncoderStandardSize(Encoder("h261"), width, height);
    EXPECT_EQ(QString("%1x%2").arg(width).arg(height), "352x288");
    width = 161, height = 121;
    EncoderStandardSize(Encoder("mpeg4"), width, height);
    EXPECT_EQ(width, 161);
    // rv10 needs sizes that are multiples of 16.
    EXPECT_EQ(EncoderSizeAlignment(Encoder("rv10")), 16);

    // MPEG-1 takes only standard rates: 24.5 becomes 24 or 25, 30 stays.
    const AVRational odd = EncoderFrameRate(Encoder("mpeg1video"), {49, 2});
    EXPECT_TRUE(av_cmp_q(odd, {24, 1}) == 0 || av_cmp_q(odd, {25, 1}) == 0) << odd.num << "/" << odd.den;
    EXPECT_EQ(av_cmp_q(EncoderFrameRate(Encoder("mpeg1video"), {30, 1}), AVRational{30, 1}), 0);
    EXPECT_EQ(av_cmp_q(EncoderFrameRate(Encoder("mpeg4"), {7, 1}), AVRational{7, 1}), 0);

    // The input's format when the encoder takes it; JPEG gets full-range YUV
    // only; a requested format the encoder lacks gives way to one it has.
    EXPECT_EQ(EncoderPixelFormats(Encoder("mpeg4"), AV_PIX_FMT_NONE, AV_PIX_FMT_YUV420P), "yuv420p");
    // The result is a '|'-joined list when several formats fit.
    const QStringList jpeg = EncoderPixelFormats(Encoder("mjpeg"), AV_PIX_FMT_NONE, AV_PIX_FMT_YUV420P).split('|');
    EXPECT_TRUE(jpeg.contains("yuvj420p"));
    EXPECT_FALSE(jpeg.contains("yuv420p"));
    // The gif encoder lacks yuv420p, so the input's rgb24 is not taken either and exactly one
    // format comes back.
    const QString gif = EncoderPixelFormats(Encoder("gif"), AV_PIX_FMT_RGB24, AV_PIX_FMT_YUV420P);
    EXPECT_NE(gif, "rgb24");
    EXPECT_FALSE(gif.contains('|'));
}

TEST(EncoderNeeds, SoundNeeds)
{
    // ac3 moves 44000 to 44100, while pcm_s16le keeps any rate.
    EXPECT_EQ(EncoderSampleRate(Encoder("ac3"), 44000), 44100);
    EXPECT_EQ(EncoderSampleRate(Encoder("pcm_s16le"), 12345), 12345);
    EXPECT_EQ(EncoderSampleFormats(Encoder("ac3")), "fltp");
    const AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    ChannelLayout chosen;
    // 0 means success, with the layout written through the last argument.
    ASSERT_EQ(EncoderChannelLayout(Encoder("ac3"), mono, chosen.Get()), 0);
    EXPECT_EQ(chosen.Name(), "mono");
    ChannelLayout eight, fewer;
    av_channel_layout_default(eight.Get(), 8);
    // av_channel_layout_default builds an 8-channel layout, which ac3 cuts down to 6.
    ASSERT_EQ(EncoderChannelLayout(Encoder("ac3"), eight.Value(), fewer.Get()), 0);
    EXPECT_EQ(fewer.Value().nb_channels, 6); // AC-3 carries at most 5.1
}

TEST(EncoderNames, OldNamesMapAndMissingEncodersFallBack)
{
    EXPECT_EQ(CurrentEncoderName("libamr_nb"), "libopencore_amrnb");
    EXPECT_EQ(CurrentEncoderName("libfaac"), "aac");
    EXPECT_EQ(CurrentEncoderName("mpeg4"), "mpeg4");
    EXPECT_TRUE(IsListedEncoderName("msmpeg4v1"));
    EXPECT_FALSE(IsListedEncoderName("nosuchcodec"));
    const AVOutputFormat* threeGp = av_guess_format("3gp", nullptr, nullptr);
    ASSERT_TRUE(threeGp);
    // For 3gp the fallback audio encoder is AAC; for amr none is found and null comes back.
    const AVCodec* audio = FallbackEncoder(threeGp, "a.3gp", AVMEDIA_TYPE_AUDIO);
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->id, AV_CODEC_ID_AAC);
    EXPECT_FALSE(FallbackEncoder(av_guess_format("amr", nullptr, nullptr), "a.amr", AVMEDIA_TYPE_AUDIO));
}
