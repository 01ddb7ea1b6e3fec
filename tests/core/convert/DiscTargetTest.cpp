// The disc targets give the picture size, rate and codecs of their norm,
// whatever else was chosen.
#include "support/ConvertTestSupport.h"
#include "support/MediaClips.h"
#include "support/RecordingStepHost.h"

#include "core/convert/DiscTargets.h"
#include "core/tasks/TaskSteps.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Values of the output's video and audio streams; they keep these defaults when the output cannot
// be read, and State stays -1 until set.
struct TargetResult {
    int32_t State = -1;
    int Width = 0, Height = 0;
    AVRational Rate{0, 1};
    AVCodecID Video = AV_CODEC_ID_NONE, Audio = AV_CODEC_ID_NONE;
    int SampleRate = 0;
    QString Log;
};

// Runs one conversion with the given disc target, norm and frame rate, plus an optional WxH size,
// then reads the written file back.
TargetResult ConvertToTarget(const QString& input, const QString& output, const QString& target,
                             const QString& norm, const QString& rate, const QString& size = NoChange)
{
    ConversionSettings s;
    s.TargetType = target;
    s.NormType = norm;
    s.FrameRate = rate;
    if (size != NoChange) {
        // "640x480" splits at its first 'x' into "640" and "480".
        s.ChooseFrameWidth(size.section('x', 0, 0));
        s.ChooseFrameHeight(size.section('x', 1));
    }
    // The settings are handed to ConvertTask, so the target and norm choices take part in building
    // the task's options.
    auto task = ConvertTask(input, output, &s);
    RecordingStepHost host(*task);
    ConversionStep(host, *task, {});
    TargetResult r;
    r.State = task->State.load();
    r.Log = host.Log().join('\n');
    const InputContextPtr file = ReadBack(output);
    // An unreadable output leaves the stream fields at their defaults, so the callers' checks fail
    // on them.
    if (!file)
        return r;
    // If a kind has several streams, the last one's values are kept.
    for (unsigned i = 0; i < file->nb_streams; ++i) {
        const AVStream* st = file->streams[i];
        if (st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            r.Width = st->codecpar->width;
            r.Height = st->codecpar->height;
            r.Rate = st->r_frame_rate;
            r.Video = st->codecpar->codec_id;
        } else if (st->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            r.Audio = st->codecpar->codec_id;
            r.SampleRate = st->codecpar->sample_rate;
        }
    }
    return r;
}
} // namespace

TEST(DiscTarget, NormChoiceAndRates)
{
    // A choice of 1 means PAL and 2 means NTSC whatever the rate, so 2 wins over a PAL rate of 25.
    EXPECT_EQ(NormOfChoice(1, 0), TvNorm::Pal);
    EXPECT_EQ(NormOfChoice(2, 25), TvNorm::Ntsc);
    // With choice 0 the rate decides: 25 gives PAL and 30000/1001 gives NTSC.
    EXPECT_EQ(NormOfChoice(0, 25), TvNorm::Pal);
    EXPECT_EQ(NormOfChoice(0, 30000.0 / 1001), TvNorm::Ntsc);
    EXPECT_EQ(NormOfChoice(7, 24000.0 / 1001), TvNorm::Ntsc); // any other value is "auto"
    // 30 fits neither norm, so no norm is returned.
    EXPECT_EQ(NormOfChoice(0, 30), std::nullopt);
    // FallbackNormOf maps 1 to PAL and 0 to NTSC.
    EXPECT_EQ(FallbackNormOf(1), TvNorm::Pal);
    EXPECT_EQ(FallbackNormOf(0), TvNorm::Ntsc);
}

TEST(DiscTarget, EachTargetAndNormGivesItsPictureRateAndCodecs)
{
    QTemporaryDir dir;
    const QString clip = dir.filePath("clip.mkv");
    ASSERT_TRUE(MakeTestClip(clip));
    struct Case {
        const char* Target;
        const char* Norm;
        int Width, Height;
        AVRational Rate;
        AVCodecID Video, Audio;
        int SampleRate;
    };
    // Each row gives the target and norm, then the picture size, exact frame rate, video and audio
    // codecs and sample rate that the output must have.
    const Case cases[] = {
        {"vcd", "pal", 352, 288, {25, 1}, AV_CODEC_ID_MPEG1VIDEO, AV_CODEC_ID_MP2, 44100},
        {"vcd", "ntsc", 352, 240, {30000, 1001}, AV_CODEC_ID_MPEG1VIDEO, AV_CODEC_ID_MP2, 44100},
        {"svcd", "pal", 480, 576, {25, 1}, AV_CODEC_ID_MPEG2VIDEO, AV_CODEC_ID_MP2, 44100},
        {"svcd", "ntsc", 480, 480, {30000, 1001}, AV_CODEC_ID_MPEG2VIDEO, AV_CODEC_ID_MP2, 44100},
        {"dvd", "pal", 720, 576, {25, 1}, AV_CODEC_ID_MPEG2VIDEO, AV_CODEC_ID_AC3, 48000},
        {"dvd", "ntsc", 720, 480, {30000, 1001}, AV_CODEC_ID_MPEG2VIDEO, AV_CODEC_ID_AC3, 48000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Target) + " " + c.Norm);
        // The chosen size and rate are overridden by the target.
        const QString output = dir.filePath(QString("%1_%2.mpeg").arg(c.Target, c.Norm));
        // The clip is converted with a chosen 15 fps and 640x480, which the target must replace.
        const TargetResult r = ConvertToTarget(clip, output, c.Target, c.Norm, "15", "640x480");
        ASSERT_EQ(r.State, tsConverted) << r.Log.toStdString();
        EXPECT_EQ(r.Width, c.Width);
        EXPECT_EQ(r.Height, c.Height);
        // av_cmp_q compares the rationals exactly, so NTSC must come out as 30000/1001 and not a
        // rounded 29.97.
        EXPECT_EQ(av_cmp_q(r.Rate, c.Rate), 0) << r.Rate.num << "/" << r.Rate.den;
        EXPECT_EQ(r.Video, c.Video);
        EXPECT_EQ(r.Audio, c.Audio);
        EXPECT_EQ(r.SampleRate, c.SampleRate);
    }
}

TEST(DiscTarget, AutoNormLooksAtTheInputThenFallsBackToPal)
{
    QTemporaryDir dir;
    const QString ntscClip = dir.filePath("ntsc.mkv"), oddClip = dir.filePath("odd.mkv");
    // Two inputs: one at the NTSC rate and one at 30 fps, which fits neither norm.
    ASSERT_TRUE(MakeTestClip(ntscClip, {.Rate = "30000/1001"}));
    ASSERT_TRUE(MakeTestClip(oddClip, {.Rate = "30"}));
    // A chosen rate of 30 decides nothing: the input's 29.97 gives NTSC.
    TargetResult r = ConvertToTarget(ntscClip, dir.filePath("a.mpeg"), "vcd", "auto", "30");
    ASSERT_EQ(r.State, tsConverted) << r.Log.toStdString();
    // VCD height tells the norm: 240 is NTSC and 288 PAL; for DVD, 576 is PAL.
    EXPECT_EQ(r.Height, 240);
    // Neither the choice nor the input decides: PAL.
    r = ConvertToTarget(oddClip, dir.filePath("b.mpeg"), "vcd", "auto", "30");
    ASSERT_EQ(r.State, tsConverted) << r.Log.toStdString();
    EXPECT_EQ(r.Height, 288);
    // A chosen 25 decides PAL over the input's NTSC rate.
    r = ConvertToTarget(ntscClip, dir.filePath("c.mpeg"), "dvd", "auto", "25");
    ASSERT_EQ(r.State, tsConverted) << r.Log.toStdString();
    EXPECT_EQ(r.Height, 576);
}
