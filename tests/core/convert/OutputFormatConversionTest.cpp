// Every output format of the add task dialog, with its preset, converts a
// short clip with picture and sound into a file of the intended container.
#include "support/ConvertTestSupport.h"
#include "support/MediaClips.h"
#include "support/RecordingStepHost.h"

#include "core/tasks/TaskSteps.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// What some presets ask for, as read back. AMR is not built into the FFmpeg
// at hand: 3GP falls back to AAC.
struct PresetCheck {
    // Matched against the ExpectedFormat extension to pick which rows apply to a format.
    const char* Ext;
    AVCodecID Video, Audio;
    // A Width of 0 skips the picture width check, as the sound-only .mp3 row does.
    int Width, Channels, SampleRate;
};
const PresetCheck presetChecks[] = {
    {".3gp", AV_CODEC_ID_H263, AV_CODEC_ID_AAC, 352, 1, 8000},
    {".wmv", AV_CODEC_ID_WMV2, AV_CODEC_ID_WMAV2, 160, 1, 44100},
    {".gxf", AV_CODEC_ID_MPEG2VIDEO, AV_CODEC_ID_PCM_S16LE, 720, 1, 48000},
    {".mp3", AV_CODEC_ID_NONE, AV_CODEC_ID_MP3, 0, 1, 44100},
    {".mp4", AV_CODEC_ID_MPEG4, AV_CODEC_ID_AAC, 160, 1, 44100},
};

// Compares both stream codecs and, for rows that give a width, the picture width, then the channel
// count and sample rate of the sound.
void CheckPreset(const AVFormatContext& file, const PresetCheck& c)
{
    EXPECT_EQ(StreamCodec(file, AVMEDIA_TYPE_VIDEO), c.Video);
    EXPECT_EQ(StreamCodec(file, AVMEDIA_TYPE_AUDIO), c.Audio);
    if (c.Width) {
        EXPECT_EQ(StreamParameters(file, AVMEDIA_TYPE_VIDEO)->width, c.Width);
    }
    // Every row of presetChecks names a sound codec, so the audio parameters are used without a
    // null check.
    const AVCodecParameters* audio = StreamParameters(file, AVMEDIA_TYPE_AUDIO);
    EXPECT_EQ(audio->ch_layout.nb_channels, c.Channels);
    EXPECT_EQ(audio->sample_rate, c.SampleRate);
}

class OutputFormatConversion : public ::testing::Test {
protected:
    // Makes the source clip once for the whole suite, and every test converts from it.
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        ASSERT_TRUE(MakeTestClip(dir->filePath("clip.mkv")));
    }
    // Deleting the QTemporaryDir removes the clip and every converted output with it.
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    // Static because the suite set-up and tear-down functions that fill and free it are static.
    static QTemporaryDir* dir;
};
QTemporaryDir* OutputFormatConversion::dir = nullptr;
} // namespace

TEST_F(OutputFormatConversion, EveryListedFormatIsCovered)
{
    // Each expected extension must map to a non-negative index in the output format list.
    ASSERT_EQ(ExpectedFormats().size() + 1, size_t(OutputFormatList().size())); // ".amr" is refused, below
    for (const ExpectedFormat& e : ExpectedFormats())
        EXPECT_GE(OutputFormatIndexOfExt(e.Ext), 0) << e.Ext;
}

TEST_F(OutputFormatConversion, EachFormatReadsBackAsItsContainer)
{
    for (const ExpectedFormat& e : ExpectedFormats()) {
        SCOPED_TRACE(e.Ext);
        // One output file per format, named out plus the extension, in the suite's folder.
        const QString output = dir->filePath(QString("out") + e.Ext);
        auto task = ConvertTask(dir->filePath("clip.mkv"), output);
        RecordingStepHost host(*task);
        ConversionStep(host, *task, {});
        // If the conversion fails, the host's recorded log is printed, which shows why.
        ASSERT_EQ(task->State.load(), tsConverted) << host.Log().join('\n').toStdString();
        // After the step has finished, the task's converter reference is null again.
        EXPECT_EQ(LoadTaskReference(task->Converter), nullptr);
        const InputContextPtr file = ReadBack(output);
        ASSERT_TRUE(file);
        EXPECT_STREQ(file->iformat->name, e.Demuxer);
        // Only formats that name a brand check major_brand, and only by prefix.
        if (e.Brand) {
            const AVDictionaryEntry* brand = av_dict_get(file->metadata, "major_brand", nullptr, 0);
            ASSERT_TRUE(brand);
            EXPECT_TRUE(QString(brand->value).startsWith(e.Brand)) << brand->value;
        }
        EXPECT_EQ(StreamParameters(*file, AVMEDIA_TYPE_VIDEO) != nullptr, e.Video);
        EXPECT_EQ(StreamParameters(*file, AVMEDIA_TYPE_AUDIO) != nullptr, e.Audio);
        // Formats without a row in presetChecks skip the preset comparison.
        for (const PresetCheck& check : presetChecks)
            if (QString(check.Ext) == e.Ext)
                CheckPreset(*file, check);
    }
}

TEST_F(OutputFormatConversion, AmrIsRefusedNamingTheMissingEncoder)
{
    const QString output = dir->filePath("out.amr");
    auto task = ConvertTask(dir->filePath("clip.mkv"), output);
    RecordingStepHost host(*task);
    ConversionStep(host, *task, {});
    // The log must hold exactly two lines, the failure line with the output path followed by one
    // that names the missing AMR encoder, and no output file may be left behind.
    EXPECT_EQ(task->State.load(), tsConvertFailed);
    const QStringList log = host.Log();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0], "Converted video failed :" + output);
    EXPECT_TRUE(log[1].contains("libopencore_amrnb")) << log[1].toStdString();
    EXPECT_FALSE(QFile::exists(output));
}

TEST_F(OutputFormatConversion, ContainersGetASampleRateTheyTake)
{
    const QString clip = dir->filePath("clip48k.mkv");
    // The source sound is at 48000 Hz, yet each of .swf and .mmf must read back at 44100 Hz.
    ASSERT_TRUE(MakeTestClip(clip, {.SampleRate = 48000}));
    for (const char* ext : {".swf", ".mmf"}) {
        SCOPED_TRACE(ext);
        const QString output = dir->filePath(QString("48k") + ext);
        auto task = ConvertTask(clip, output);
        RecordingStepHost host(*task);
        ConversionStep(host, *task, {});
        ASSERT_EQ(task->State.load(), tsConverted) << host.Log().join('\n').toStdString();
        const InputContextPtr file = ReadBack(output);
        ASSERT_TRUE(file);
        EXPECT_EQ(StreamParameters(*file, AVMEDIA_TYPE_AUDIO)->sample_rate, 44100);
    }
}
