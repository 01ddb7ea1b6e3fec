// A conversion that fails says why in one more log line after the step's own
// lines; an encoder that refuses what was asked gets the nearest thing it
// takes instead, and the change is logged; no failure costs a user's file.
#include "support/ConvertTestSupport.h"
#include "support/MediaClips.h"
#include "support/RecordingStepHost.h"
#include "support/TestFiles.h"

#include "core/tasks/ConversionStep.h"
#include "core/tasks/TaskSteps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// Raw pictures in AVI whose header then claims twice the width: every packet
// is too short for the decoder, which skips them all.
bool MakeDamagedClip(const QString& path)
{
    ClipShape shape;
    shape.Width = 64;
    shape.Height = 48;
    shape.Audio = false;
    shape.VideoCodec = "rawvideo";
    shape.ExtOptions = "pix_fmt=bgr24";
    if (!MakeTestClip(path, shape))
        return false;
    QByteArray bytes = ReadTestFile(path);
    // If the muxer wrote no "strf" chunk, the clip cannot be damaged and false comes back, so the
    // test's ASSERT fails.
    const qsizetype format = bytes.indexOf("strf");
    if (format < 0)
        return false;
    const char width[4] = {char(128), 0, 0, 0}; // little-endian biWidth
    // The offset of 12 skips the chunk's 4-byte tag, its 4-byte size and the header's 4-byte
    // biSize to reach biWidth; 128 is twice the real 64.
    bytes.replace(format + 12, 4, width, 4);
    return WriteTestFile(path, bytes);
}

class FailureReasons : public ::testing::Test {
protected:
    // Every test starts with a 64x48 clip.mkv in its own temporary folder.
    void SetUp() override { ASSERT_TRUE(MakeTestClip(Path("clip.mkv"), {.Width = 64, .Height = 48})); }
    QString Path(const QString& name) const { return dir.filePath(name); }
    // Names in the folder, hidden ones too (a left temporary file would be).
    QStringList Files() const
    {
        // Sorting by name keeps comparisons with fixed lists stable.
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QTemporaryDir dir;
};
} // namespace

TEST_F(FailureReasons, EachFailureLogsItsReasonLast)
{
    ASSERT_TRUE(WriteTestFile(Path("text.mkv"), "This is not a video.\n"));
    ASSERT_TRUE(MakeDamagedClip(Path("damaged.avi")));
    struct Case {
        const char* Input;
        const char* Output;
        std::function<void(TOutputOptions&)> Change;
        int32_t State;
        const char* Reason; // the last line holds this
    };
    // Each row gives an input, an output, an optional change to the task's options, the expected
    // state and the text that the last log line must hold.
    const Case cases[] = {
        {"missing.mkv", "a.mp4", nullptr, tsConvertFailed, "No such file or directory"},
        {"text.mkv", "b.mp4", nullptr, tsConvertFailed, "Invalid data found when processing input"},
        {"damaged.avi", "c.mp4", nullptr, tsFailed, "Nothing in the input could be decoded"},
        {"clip.mkv", "d.avi", [](TOutputOptions& o) { o.VideoCodec = "dnxhd"; }, tsConvertFailed,
         "Cannot open the dnxhd encoder: Invalid argument"},
        {"clip.mkv", "no/such/folder/e.mp4", nullptr, tsConvertFailed, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Input + std::string(" to ") + c.Output);
        auto task = ConvertTask(Path(c.Input), Path(c.Output));
        // The change edits the options that ConvertTask built, before the step runs.
        if (c.Change)
            c.Change(task->OutputOptions);
        RecordingStepHost host(*task);
        // The step returns the same reason that it logs last.
        const QString reason = ConversionStep(host, *task, {});
        EXPECT_EQ(task->State.load(), c.State);
        const QStringList log = host.Log();
        ASSERT_GE(log.size(), 2);
        // A tsConvertFailed step logs "failed :" before its reason, while the tsFailed one for the
        // damaged input still logs the "save to:" line.
        const QString fixedLast = c.State == tsConvertFailed ? "Converted video failed :" : "Converted video save to:";
        EXPECT_EQ(log[log.size() - 2], fixedLast + Path(c.Output));
        EXPECT_TRUE(log.last().contains(c.Reason)) << log.join('\n').toStdString();
        EXPECT_EQ(reason, log.last());
        // No row leaves an output file behind, the tsFailed one included.
        EXPECT_FALSE(QFile::exists(Path(c.Output)));
    }
}

TEST_F(FailureReasons, RefusedRatesAndLayoutsBecomeTheNearestTaken)
{
    ASSERT_TRUE(MakeTestClip(Path("15fps.mkv"), {.Width = 64, .Height = 48, .Rate = "15"}));
    ASSERT_TRUE(MakeTestClip(Path("surround.mkv"), {.Width = 64, .Height = 48, .Channels = 6}));
    struct Case {
        const char* Input;
        const char* Output;
        const char* FrameRate;
        const char* Change; // logged
        AVRational Rate;
        int Channels;
    };
    // mpeg1video takes neither 15 nor 7 fps and uses 24000/1001; wmav2 refuses 5.1 and uses
    // stereo. An empty FrameRate leaves the input's rate as the request.
    const Case cases[] = {
        {"15fps.mkv", "a.mpeg", "", "The mpeg1video encoder takes no frame rate of 15; using 24000/1001",
         {24000, 1001}, 1},
        {"clip.mkv", "b.mpeg", "7", "The mpeg1video encoder takes no frame rate of 7; using 24000/1001",
         {24000, 1001}, 1},
        {"surround.mkv", "c.wmv", "", "The wmav2 encoder refused 5.1 sound; using stereo", {25, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Output);
        auto task = ConvertTask(Path(c.Input), Path(c.Output));
        task->OutputOptions.FrameRate = c.FrameRate;
        RecordingStepHost host(*task);
        ConversionStep(host, *task, {});
        ASSERT_EQ(task->State.load(), tsConverted) << host.Log().join('\n').toStdString();
        // The change must appear as its own log line, with exactly this prefix.
        EXPECT_TRUE(host.Log().contains(QString("  #0.2: ") + c.Change)) << host.Log().join('\n').toStdString();
        const InputContextPtr file = ReadBack(Path(c.Output));
        ASSERT_TRUE(file);
        for (unsigned i = 0; i < file->nb_streams; ++i)
            if (file->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
                EXPECT_EQ(av_cmp_q(file->streams[i]->r_frame_rate, c.Rate), 0);
            }
        // StreamParameters is dereferenced at once, so a missing audio stream would crash the test
        // rather than fail it.
        EXPECT_EQ(StreamParameters(*file, AVMEDIA_TYPE_AUDIO)->ch_layout.nb_channels, c.Channels);
    }
}

TEST_F(FailureReasons, AHardLinkToTheInputIsRefusedAndTheInputKept)
{
    const QByteArray before = ReadTestFile(Path("clip.mkv"));
    // The output's name differs from the input's, but the hard link makes both name one file,
    // which a comparison of paths alone cannot reveal.
    ASSERT_EQ(::link(QFile::encodeName(Path("clip.mkv")).constData(), QFile::encodeName(Path("linked.avi")).constData()), 0);
    auto task = ConvertTask(Path("clip.mkv"), Path("linked.avi"));
    RecordingStepHost host(*task);
    ConversionStep(host, *task, {});
    EXPECT_EQ(task->State.load(), tsConvertFailed);
    EXPECT_EQ(host.Log().last(), "The output file is the input file: " + Path("linked.avi"));
    // The input's bytes are unchanged after the refusal.
    EXPECT_EQ(ReadTestFile(Path("clip.mkv")), before);
}

TEST_F(FailureReasons, AnOutputAlreadyThereIsReplacedOnlyBySuccess)
{
    ASSERT_TRUE(MakeDamagedClip(Path("damaged.avi")));
    const QByteArray precious = "an earlier conversion the user keeps";
    ASSERT_TRUE(WriteTestFile(Path("out.mp4"), precious));

    auto failing = ConvertTask(Path("damaged.avi"), Path("out.mp4"));
    RecordingStepHost failingHost(*failing);
    ConversionStep(failingHost, *failing, {});
    EXPECT_EQ(failing->State.load(), tsFailed);
    EXPECT_EQ(ReadTestFile(Path("out.mp4")), precious);

    // After a failure no temporary file is left, hidden ones included.
    EXPECT_EQ(Files(), QStringList({"clip.mkv", "damaged.avi", "out.mp4"}));

    // A stopped job: an endless test picture that only Stop ends.
    ManualResetEvent progressed, ended;
    // The progress callback fires the event once a frame has been counted; the end callback fires
    // when the job ends.
    Converter endless({[&](int, const ConvertProgress& p) {
                           if (p.Frames > 0)
                               progressed.Set();
                       },
                       [&](int, bool, bool, const QString&) { ended.Set(); }, nullptr});
    ASSERT_TRUE(endless.LoadLibraries({}));
    // The lavfi test source has no end, so only Stop can finish this job.
    ASSERT_EQ(endless.AddInput("testsrc=size=64x48:rate=25", "lavfi"), 0);
    TOutputOptions options;
    options.FileName = Path("out.mp4");
    ASSERT_TRUE(endless.AddOutput(options));
    ASSERT_TRUE(endless.Start());
    // Waiting for a first frame ensures that Stop interrupts a job already writing.
    ASSERT_TRUE(progressed.WaitFor(std::chrono::seconds(30)));
    endless.Stop();
    ASSERT_TRUE(ended.WaitFor(std::chrono::seconds(5)));
    endless.Wait();
    // The stopped job also leaves the earlier output as it was, with no temporary file beside it.
    EXPECT_EQ(ReadTestFile(Path("out.mp4")), precious);
    EXPECT_EQ(Files(), QStringList({"clip.mkv", "damaged.avi", "out.mp4"}));

    auto converting = ConvertTask(Path("clip.mkv"), Path("out.mp4"));
    RecordingStepHost host(*converting);
    ConversionStep(host, *converting, {});
    EXPECT_EQ(converting->State.load(), tsConverted);
    // Only this successful conversion replaces the earlier output, which now reads back as media.
    EXPECT_TRUE(ReadBack(Path("out.mp4")));
    EXPECT_EQ(Files(), QStringList({"clip.mkv", "damaged.avi", "out.mp4"}));
}

// The owner of a start-only conversion may let go of it from the end-of-job
// notification, on the converter's own thread.
TEST_F(FailureReasons, StartOnlyOwnerMayLetGoFromTheJobEnd)
{
    auto task = ConvertTask(Path("clip.mkv"), Path("captured.avi"));
    std::shared_ptr<Converter> owned;
    ManualResetEvent assigned, released;
    bool finished = false;
    owned = StartConversionOnly(*task, {nullptr,
                                        [&](int, bool f, bool, const QString&) {
                                            // Waiting here until the start call has returned and
                                            // been stored in owned, so the reset below cannot come
                                            // before that store.
                                            assigned.Wait();
                                            finished = f;
                                            // The task's reference to the converter is cleared
                                            // before the last local owner lets go, on the
                                            // converter's thread.
                                            StoreTaskReference(task->Converter, nullptr);
                                            owned.reset();
                                            released.Set();
                                        },
                                        nullptr});
    assigned.Set();
    ASSERT_TRUE(owned);
    // The event shows the callback ran to its end after the converter was released.
    ASSERT_TRUE(released.WaitFor(std::chrono::seconds(30)));
    EXPECT_TRUE(finished);
    EXPECT_TRUE(ReadBack(Path("captured.avi")));
}

// Not a regular file: written in place, never replaced by a rename.
TEST_F(FailureReasons, ADeviceOutputIsWrittenInPlace)
{
    auto task = ConvertTask(Path("clip.mkv"), "/dev/null");
    // "/dev/null" has no extension, so the format and extension are set by hand.
    task->OutputOptions.FileFormat = "avi";
    task->TargetExt = task->OutputOptions.FileExt = ".avi";
    RecordingStepHost host(*task);
    ConversionStep(host, *task, {});
    EXPECT_EQ(task->State.load(), tsConverted) << host.Log().join('\n').toStdString();
    struct stat device {};
    ASSERT_EQ(::stat("/dev/null", &device), 0);
    // The path is still a character device after the conversion, so it was written in place and
    // not replaced by a regular file.
    EXPECT_TRUE(S_ISCHR(device.st_mode));
}
