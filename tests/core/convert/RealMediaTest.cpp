// Files made the way users' files are made (Xvid AVI with MP3, Sorenson FLV,
// H.264 with B-frames, 5.1, odd sizes, a late start, gaps in the picture
// times, ...) convert into every output format wherever the FFmpeg command
// converts them, and read back with the right streams and length.
#include "support/ConvertTestSupport.h"
#include "support/MediaClips.h"
#include "support/RecordingStepHost.h"

#include "core/tasks/TaskSteps.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>

namespace {
struct CorpusClip {
    const char* Name;  // its extension names the container
    const char* VideoCodec;
    const char* AudioCodec;
    int SampleRate;
    int Channels;
    const char* ExtOptions;
    const char* PictureFilter;
    const char* FourCC;
};

// Empty codec: no such stream. Every clip is small and short.
const CorpusClip corpus[] = {
    {"xvid_mp3.avi", "mpeg4", "libmp3lame", 44100, 2, "bf=2", "", "XVID"},
    {"divx_mp3.avi", "mpeg4", "libmp3lame", 48000, 2, "", "", "DX50"},
    {"sorenson_mp3.flv", "flv", "libmp3lame", 22050, 1, "", "", ""},
    {"h264_bframes_aac.mp4", "libx264", "aac", 44100, 2, "bf=3", "", ""},
    {"vorbis.mkv", "mpeg4", "libvorbis", 44100, 2, "", "", ""},
    {"vp8_opus.webm", "libvpx", "libopus", 48000, 2, "", "", ""},
    {"wmv2_wma.wmv", "wmv2", "wmav2", 44100, 2, "", "", ""},
    {"program_stream.mpg", "mpeg1video", "mp2", 44100, 2, "", "", ""},
    {"h263_8k.3gp", "h263", "", 8000, 1, "", "", ""}, // sound encoder picked below
    {"theora_vorbis.ogg", "libtheora", "libvorbis", 44100, 2, "", "", ""},
    {"mjpeg_pcm.mov", "mjpeg", "pcm_s16le", 44100, 2, "", "", ""},
    {"surround_ac3.mkv", "mpeg4", "ac3", 48000, 6, "", "", ""},
    {"late_start.mkv", "mpeg4", "pcm_s16le", 44100, 1, "output_ts_offset=10", "", ""},
    {"gaps_vfr.mkv", "mpeg4", "pcm_s16le", 44100, 1, "", "select='lt(mod(n\\,5)\\,2)'", ""},
    {"sound_only.mp3", "", "libmp3lame", 44100, 2, "", "", ""},
    {"picture_only.mkv", "mpeg4", "", 44100, 1, "", "", ""},
    {"odd_175x97.y4m", "rawvideo", "", 0, 0, "", "", ""}, // written by hand
};

constexpr double ClipSeconds = 0.6;

// Pairs the FFmpeg command refuses, measured once with
// scripts/corpus-ffmpeg-table on this corpus (FFmpeg 5.1).
const std::vector<std::pair<QString, QString>> ffmpegRefuses = {
#include "FfmpegRefusals.inc"
};

bool FfmpegRefuses(const QString& clip, const QString& ext)
{
    return std::find(ffmpegRefuses.begin(), ffmpegRefuses.end(), std::pair{clip, ext}) != ffmpegRefuses.end();
}

bool MakeCorpusClip(const QString& path, const CorpusClip& c)
{
    if (path.endsWith(".y4m"))
        return MakeRawPictureClip(path, 175, 97, 15);
    ClipShape shape;
    shape.Seconds = ClipSeconds;
    shape.Width = QString(c.VideoCodec) == "h263" ? 176 : 64;
    shape.Height = QString(c.VideoCodec) == "h263" ? 144 : 48;
    shape.Video = *c.VideoCodec;
    shape.VideoCodec = c.VideoCodec;
    // 3GP takes AMR when this FFmpeg has an encoder for it.
    const bool mobile = path.endsWith(".3gp");
    shape.Audio = *c.AudioCodec || mobile;
    shape.AudioCodec = !mobile ? c.AudioCodec : avcodec_find_encoder_by_name("libopencore_amrnb") ? "libopencore_amrnb" : "aac";
    shape.SampleRate = c.SampleRate;
    shape.Channels = c.Channels;
    shape.ExtOptions = c.ExtOptions;
    shape.PictureFilter = c.PictureFilter;
    shape.FourCC = c.FourCC;
    return MakeTestClip(path, shape);
}

// The length read back, -1 when unknown.
double Seconds(const AVFormatContext& file)
{
    return file.duration > 0 ? file.duration / double(AV_TIME_BASE) : -1;
}

class RealMedia : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        // CLIPFOLIO_KEEP_CORPUS names a folder to keep the clips in, with the
        // list of conversions, for measuring what the FFmpeg command does.
        const QString keep = qEnvironmentVariable("CLIPFOLIO_KEEP_CORPUS");
        folder = keep.isEmpty() ? dir->filePath("clips") : keep;
        QDir().mkpath(folder);
        for (const CorpusClip& c : corpus)
            ASSERT_TRUE(MakeCorpusClip(folder + "/" + c.Name, c)) << c.Name;
        if (!keep.isEmpty()) {
            QFile pairs(folder + "/pairs.txt");
            ASSERT_TRUE(pairs.open(QIODevice::WriteOnly));
            QTextStream out(&pairs);
            for (const CorpusClip& c : corpus)
                for (const ExpectedFormat& e : ExpectedFormats())
                    out << c.Name << " " << e.Ext << "\n";
        }
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    static QTemporaryDir* dir;
    static QString folder;
};
QTemporaryDir* RealMedia::dir = nullptr;
QString RealMedia::folder;
} // namespace

TEST_F(RealMedia, EachClipConvertsIntoEachFormatTheFfmpegCommandDoes)
{
    for (const CorpusClip& c : corpus) {
        const QString input = folder + "/" + c.Name;
        const InputContextPtr source = ReadBack(input);
        ASSERT_TRUE(source) << c.Name;
        const bool hasVideo = StreamParameters(*source, AVMEDIA_TYPE_VIDEO);
        const bool hasAudio = StreamParameters(*source, AVMEDIA_TYPE_AUDIO);
        for (const ExpectedFormat& e : ExpectedFormats()) {
            SCOPED_TRACE(std::string(c.Name) + " to " + e.Ext);
            const QString output = dir->filePath(QString(c.Name).section('.', 0, 0) + e.Ext);
            auto task = ConvertTask(input, output);
            RecordingStepHost host(*task);
            ConversionStep(host, *task, {});
            const bool converted = task->State.load() == tsConverted;
            if (!FfmpegRefuses(c.Name, e.Ext)) {
                EXPECT_TRUE(converted) << host.Log().join('\n').toStdString();
            }
            if (!converted) {
                EXPECT_FALSE(QFile::exists(output));
                continue;
            }
            const InputContextPtr file = ReadBack(output);
            ASSERT_TRUE(file);
            EXPECT_EQ(StreamParameters(*file, AVMEDIA_TYPE_VIDEO) != nullptr, e.Video && hasVideo);
            EXPECT_EQ(StreamParameters(*file, AVMEDIA_TYPE_AUDIO) != nullptr, e.Audio && hasAudio);
            // Raw picture streams carry no length to compare. A late start
            // is not kept: the output starts at 0.
            const double seconds = Seconds(*file);
            if (seconds > 0) {
                EXPECT_NEAR(seconds, ClipSeconds, 0.3);
            }
            QFile::remove(output);
        }
    }
}
