/*
 * Tests capture device listing, the AVI compressor lists and CaptureRecorder, using test devices
 * that exist only while an environment variable is set. Recording wraps a recorder whose picture
 * and failure callbacks notify a condition variable under a mutex. The test thread can then wait
 * up to 20 seconds for a position or a failure. Recording tests start the recorder, wait, stop it
 * and then read the written AVI back through ReadRecordedStreams to check codecs, durations and
 * picture sizes.
 */
#include "core/media/CaptureCompressors.h"
#include "core/media/CaptureDevices.h"
#include "core/media/CaptureRecorder.h"
#include "support/RecordedStreams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>

namespace {
// Switches the test devices on for one test.
class TestDevices {
public:
    // The variable lasts as long as the object, so a TestDevices local switches the devices on for
    // the rest of its scope.
    TestDevices() { qputenv(kTestDevicesVariable, "1"); }
    ~TestDevices() { qunsetenv(kTestDevicesVariable); }
};

// After a non-fatal failure this returns a default CaptureDevice, so the test goes on and fails
// later in its own checks.
CaptureDevice Find(const QList<CaptureDevice>& devices, const QString& name)
{
    for (const CaptureDevice& d : devices) {
        if (d.Name == name)
            return d;
    }
    ADD_FAILURE() << "no device " << name.toStdString();
    return {};
}

// Uses the first listed format of each test device together with the given output file and encoder
// names.
CaptureSettings TestSettings(const QString& output, const QString& videoEncoder, const QString& audioEncoder)
{
    CaptureSettings settings;
    settings.Video = Find(ListVideoCaptureDevices(), "Test Pattern Camera");
    settings.VideoFormat = ListCaptureFormats(settings.Video).first(); // 640 x 480, 30 fps
    settings.Audio = Find(ListAudioCaptureDevices(), "Test Tone Microphone");
    settings.AudioFormat = ListCaptureFormats(*settings.Audio).first(); // 44100 Hz stereo
    settings.OutputFile = output;
    settings.VideoEncoder = videoEncoder;
    settings.AudioEncoder = audioEncoder;
    return settings;
}

// Records until the position reaches `ms` or a device fails, woken by each
// new picture and by the failure.
class Recording {
public:
    // Both callbacks take lock_ before notifying, so a waiter that has just tested its predicate
    // cannot miss the wake-up.
    Recording()
        : recorder_({[this] {
                         const std::lock_guard guard(lock_);
                         changed_.notify_all();
                     },
                     [this](const QString& reason) {
                         const std::lock_guard guard(lock_);
                         failures_ << reason;
                         changed_.notify_all();
                     }})
    {
    }
    CaptureRecorder& Recorder() { return recorder_; }
    // Returns false if 20 seconds pass without the position reaching ms; the predicate is checked
    // before waiting and at each wake.
    bool WaitForPosition(int64_t ms)
    {
        std::unique_lock guard(lock_);
        return changed_.wait_for(guard, std::chrono::seconds(20), [&] { return recorder_.PositionMs() >= ms; });
    }
    // The failures reported; empty when none came in time.
    QStringList WaitForFailure()
    {
        std::unique_lock guard(lock_);
        changed_.wait_for(guard, std::chrono::seconds(20), [&] { return !failures_.isEmpty(); });
        // Returns every failure reported so far, so a test can tell a single failure from several.
        return failures_;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    QStringList failures_;
    // recorder_ is declared last, so it is built after the mutex, condition variable and list its
    // callbacks use and destroyed before them.
    CaptureRecorder recorder_;
};

} // namespace

TEST(CaptureDevices, TestDevicesAreListedOnlyWhenSwitchedOn)
{
    auto names = [](const QList<CaptureDevice>& devices) {
        QStringList list;
        for (const CaptureDevice& d : devices)
            list << d.Name;
        return list;
    };
    // These two checks assume the variable is not already set in the test's environment.
    EXPECT_FALSE(names(ListVideoCaptureDevices()).contains("Test Pattern Camera"));
    EXPECT_FALSE(names(ListAudioCaptureDevices()).contains("Test Tone Microphone"));
    // From here on both test devices appear, and the camera's first format is 640 x 480 at 30 fps.
    const TestDevices on;
    EXPECT_TRUE(names(ListVideoCaptureDevices()).contains("Test Pattern Camera"));
    EXPECT_TRUE(names(ListAudioCaptureDevices()).contains("Test Tone Microphone"));
    const QList<CaptureFormat> formats = ListCaptureFormats(Find(ListVideoCaptureDevices(), "Test Pattern Camera"));
    ASSERT_FALSE(formats.isEmpty());
    EXPECT_EQ(formats.first().Description, "640 x 480, 30 fps");
}

TEST(CaptureCompressors, ListsAviEncodersByNameAfterDontCompress)
{
    const QList<CaptureCompressor> video = VideoCompressors();
    ASSERT_GE(video.size(), 3);
    EXPECT_EQ(video.first().Name, kDontCompress);
    // The preselected video entry is the one with encoder msvideo1, named Microsoft Video 1.
    EXPECT_EQ(video[PreselectedVideoCompressor(video)].Encoder, "msvideo1");
    EXPECT_EQ(video[PreselectedVideoCompressor(video)].Name, "Microsoft Video 1");
    const QList<CaptureCompressor> audio = AudioCompressors();
    EXPECT_EQ(audio.first().Name, kDontCompress);
    EXPECT_EQ(audio.first().Encoder, "pcm_s16le");
    // The audio list must never offer vorbis, since AVI cannot carry it.
    for (const CaptureCompressor& c : audio)
        EXPECT_NE(c.Encoder, "vorbis") << "AVI cannot carry it";

    struct Case {
        QStringList names;
        int selected;
    };
    // Preference shown by the cases: Microsoft Video 1 over DV Video Encoder over Microsoft RLE,
    // and otherwise index 0 (don't compress).
    const Case cases[] = {
        {{kDontCompress, "Cinepak", "DV Video Encoder", "Microsoft Video 1"}, 3},
        {{kDontCompress, "Cinepak", "DV Video Encoder", "Microsoft RLE"}, 2},
        {{kDontCompress, "Microsoft RLE", "Cinepak"}, 1},
        {{kDontCompress, "Cinepak"}, 0},
    };
    for (const Case& c : cases) {
        QList<CaptureCompressor> list;
        for (const QString& n : c.names)
            list.append({n, {}});
        EXPECT_EQ(PreselectedVideoCompressor(list), c.selected) << c.names.join(", ").toStdString();
    }
}

TEST(CaptureRecorder, RecordsPictureAndSoundOfTheRecordedLength)
{
    const TestDevices on;
    QTemporaryDir dir;
    struct Case {
        const char* video;
        const char* audio;
        int64_t ms;
    };
    // PCM takes any number of samples; MP2 needs whole frames.
    for (const Case& c : {Case{"msvideo1", "pcm_s16le", 3000}, Case{"rawvideo", "mp2", 1000}}) {
        const QString file = dir.filePath(QString("%1.avi").arg(c.video));
        Recording recording;
        QString error;
        ASSERT_TRUE(recording.Recorder().Start(TestSettings(file, c.video, c.audio), &error)) << error.toStdString();
        // Waits until the recorder's position passes the target length before taking a picture and
        // stopping.
        ASSERT_TRUE(recording.WaitForPosition(c.ms));
        const CapturePicture picture = recording.Recorder().CurrentPicture();
        EXPECT_EQ(picture.Width, 640);
        EXPECT_EQ(picture.Height, 480);
        // 4 bytes per pixel: 640 * 480 * 4 = 1228800.
        EXPECT_EQ(picture.Pixels.size(), 640 * 480 * 4);
        ASSERT_TRUE(recording.Recorder().Stop(&error)) << error.toStdString();

        const RecordedStreams lengths = ReadRecordedStreams(file);
        const double seconds = c.ms / 1000.0;
        EXPECT_EQ(lengths.VideoCodec, c.video);
        EXPECT_EQ(lengths.AudioCodec, c.audio == QString("pcm_s16le") ? "pcm_s16le" : c.audio);
        // The stored video and audio lengths must each be within 0.35 s of the time recorded.
        EXPECT_NEAR(lengths.VideoSeconds, seconds, 0.35) << c.video;
        EXPECT_NEAR(lengths.AudioSeconds, seconds, 0.35) << c.audio;
        EXPECT_GE(lengths.VideoPictures, 10); // late pictures are dropped on a busy machine
    }
}

TEST(CaptureRecorder, PreviewWritesNoFileAndStillHandsOutPictures)
{
    const TestDevices on;
    QTemporaryDir dir;
    Recording recording;
    QString error;
    // An empty output file name makes this a preview: pictures flow but nothing is written.
    ASSERT_TRUE(recording.Recorder().Start(TestSettings({}, "msvideo1", "pcm_s16le"), &error)) << error.toStdString();
    ASSERT_TRUE(recording.WaitForPosition(200));
    EXPECT_FALSE(recording.Recorder().CurrentPicture().IsNull());
    EXPECT_TRUE(recording.Recorder().Stop(&error));
    // The temporary folder stays empty after the preview has stopped.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(CaptureRecorder, RefusesWithTheReason)
{
    const TestDevices on;
    QTemporaryDir dir;
    CaptureSettings missing = TestSettings(dir.filePath("a.avi"), "msvideo1", "pcm_s16le");
    missing.Video = {"Gone Camera", "v4l2", dir.filePath("video99"), true};
    missing.VideoFormat = {};
    CaptureSettings unwritable = TestSettings(dir.filePath("no/such/folder/a.avi"), "msvideo1", "pcm_s16le");
    CaptureSettings badEncoder = TestSettings(dir.filePath("b.avi"), "no_such_encoder", "pcm_s16le");
    CaptureSettings refusedFormat = TestSettings(dir.filePath("c.avi"), "msvideo1", "pcm_s16le");
    // A 0x0 picture size is refused by the device when it opens.
    refusedFormat.VideoFormat.Options["video_size"] = "0x0";
    // DV takes only the television picture sizes.
    CaptureSettings refusedByEncoder = TestSettings(dir.filePath("d.avi"), "dvvideo", "pcm_s16le");
    struct Case {
        const char* what;
        CaptureSettings settings;
        const char* reason;
    };
    const Case cases[] = {
        {"no device", missing, "Cannot open \"Gone Camera\""},
        {"unwritable folder", unwritable, "Cannot write"},
        {"unknown encoder", badEncoder, "no encoder no_such_encoder"},
        {"format the device refuses", refusedFormat, "Cannot open \"Test Pattern Camera\": Invalid argument"},
        {"format the encoder refuses", refusedByEncoder, "Cannot start the encoder dvvideo: Invalid argument"},
    };
    for (const Case& c : cases) {
        CaptureRecorder recorder;
        QString error;
        EXPECT_FALSE(recorder.Start(c.settings, &error)) << c.what;
        EXPECT_TRUE(error.contains(c.reason)) << c.what << ": " << error.toStdString();
        // After a refused Start the recorder is not running.
        EXPECT_FALSE(recorder.Running());
    }
    // For these three failures the folder exists, yet no partial file may be left behind.
    for (const char* name : {"b.avi", "c.avi", "d.avi"})
        EXPECT_FALSE(QFile::exists(dir.filePath(name))) << name;
}

TEST(CaptureRecorder, DeviceThatGoesAwayEndsTheRecordingAndKeepsWhatCame)
{
    const TestDevices on;
    QTemporaryDir dir;
    const QString file = dir.filePath("short.avi");
    CaptureSettings settings = TestSettings(file, "msvideo1", "pcm_s16le");
    // This lavfi source stops by itself after 1 second, which the recorder sees as the device
    // going away.
    settings.Video = {"Short Camera", "lavfi", "testsrc=size=320x240:rate=30:duration=1,realtime", true};
    Recording recording;
    QString error;
    ASSERT_TRUE(recording.Recorder().Start(settings, &error)) << error.toStdString();
    const QStringList failures = recording.WaitForFailure();
    ASSERT_EQ(failures.size(), 1) << failures.join("|").toStdString();
    // Exactly one failure is reported, with the device's name and the reason it stopped.
    EXPECT_EQ(failures.first(), "\"Short Camera\" stopped: End of file");
    // Stop then returns false and repeats the same reason.
    EXPECT_FALSE(recording.Recorder().Stop(&error));
    EXPECT_EQ(error, failures.first());
    EXPECT_FALSE(recording.Recorder().Running());

    const RecordedStreams streams = ReadRecordedStreams(file);
    ASSERT_TRUE(streams.Readable);
    EXPECT_EQ(streams.Width, 320);
    // What came before the device stopped is kept: about one second of 320-pixel-wide video, plus
    // audio.
    EXPECT_NEAR(streams.VideoSeconds, 1.0, 0.15);
    EXPECT_GT(streams.AudioSeconds, 0.5);
}

TEST(CaptureRecorder, FullDiskEndsTheRecordingWithTheReason)
{
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    const TestDevices on;
    QTemporaryDir dir;
    const QString file = dir.filePath("full.avi");
    // The output is a symlink to /dev/full, so every write fails with ENOSPC.
    ASSERT_TRUE(QFile::link("/dev/full", file));
    Recording recording;
    QString error;
    ASSERT_TRUE(recording.Recorder().Start(TestSettings(file, "rawvideo", "pcm_s16le"), &error)) << error.toStdString();
    const QStringList failures = recording.WaitForFailure();
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures.first(), "Cannot write \"" + file + "\": No space left on device");
    EXPECT_FALSE(recording.Recorder().Stop(&error));
    EXPECT_EQ(error, failures.first());
}
