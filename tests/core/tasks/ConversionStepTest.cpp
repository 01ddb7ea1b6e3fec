/*
 * Tests ConversionStep, which converts a task's input with a Converter and reports through
 * RecordingStepHost, which records each state and log line. A finished job goes Converting then
 * Converted, with percent progress and begin, end and save log lines. Refused options end
 * ConvertFailed before any job starts and create no file, and an output that names the input is
 * refused. A skip from another thread leaves the task in Break. The task's Converter reference is
 * empty once a step ends. Converter is also driven directly to show Stop, and StartConversionOnly
 * leaves reporting to the caller's handlers.
 */
#include "support/ConvertTestSupport.h"
#include "support/MediaClips.h"
#include "support/RecordingStepHost.h"

#include "core/app/Log.h"
#include "core/convert/Converter.h"
#include "core/tasks/ConversionStep.h"
#include "core/tasks/TaskSteps.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace {
class ConversionStepTest : public ::testing::Test {
protected:
    // Every test gets a fresh clip in its own temporary directory.
    void SetUp() override { ASSERT_TRUE(MakeTestClip(Clip())); }
    QString Clip() const { return dir.filePath("clip.mkv"); }
    QString Out(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};
} // namespace

TEST_F(ConversionStepTest, FinishedJobLogsBeginEndAndWhereItWent)
{
    auto task = ConvertTask(Clip(), Out("a.mp4"));
    RecordingStepHost host(*task);
    ConversionStep(host, *task, {});
    EXPECT_EQ(host.States(), std::vector<int32_t>({tsConverting, tsConverted}));
    // Progress is reported out of 100.
    EXPECT_EQ(task->ProgressMax.load(), 100);
    // The last progress report comes as the job ends: nearly all of it.
    EXPECT_GT(task->Progress.load(), 80);
    const QStringList log = host.Log();
    ASSERT_EQ(log.size(), 3);
    // Two-digit day and month, four-digit year, then the time.
    const QRegularExpression time("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$");
    // mid(20) skips the 20 characters of "Vedio convert begin:".
    EXPECT_TRUE(log[0].startsWith("Vedio convert begin:") && time.match(log[0].mid(20)).hasMatch())
        << log[0].toStdString();
    EXPECT_EQ(log[0].mid(20), LogLineTime(task->ConvertBegin));
    EXPECT_EQ(log[1], "Vedio convert end:" + LogLineTime(task->ConvertEnd));
    EXPECT_EQ(log[2], "Converted video save to:" + Out("a.mp4"));
    // The step clears the task's converter reference when it ends.
    EXPECT_EQ(LoadTaskReference(task->Converter), nullptr);
}

TEST_F(ConversionStepTest, DownloadAndConvertTaskConvertsTheDownloadedFile)
{
    // The input is a watch address; with tkDownload set, the step converts DownloadFile instead.
    auto task = ConvertTask("https://www.youtube.com/watch?v=abcdefghijk", Out("a.avi"));
    task->Kind = tkDownload | tkConvert;
    task->DownloadFile = Clip();
    RecordingStepHost host(*task);
    ConversionStep(host, *task, {});
    EXPECT_EQ(task->State.load(), tsConverted);
    EXPECT_TRUE(ReadBack(Out("a.avi")));
}

TEST_F(ConversionStepTest, RefusedOutputsEndConvertFailedBeforeAnyJob)
{
    struct Case {
        const char* Name;
        std::function<void(TOutputOptions&)> Change;
        const char* Reason; // the last log line starts with this
    };
    // Each case changes one option; Reason is the start of the last log line.
    const Case cases[] = {
        {"unknown video encoder", [](TOutputOptions& o) { o.VideoCodec = "nosuchcodec"; },
         "Unknown video encoder nosuchcodec"},
        {"audio encoder as video", [](TOutputOptions& o) { o.VideoCodec = "mp2"; }, "mp2 is not an video encoder"},
        {"odd picture size", [](TOutputOptions& o) { o.FrameSize = "351x288"; }, "Invalid frame size 351x288"},
        {"size without x", [](TOutputOptions& o) { o.FrameSize = "352"; }, "Invalid frame size 352"},
        {"unparsable rate", [](TOutputOptions& o) { o.FrameRate = "fast"; }, "Invalid frame rate fast"},
        {"unparsable aspect", [](TOutputOptions& o) { o.FrameAspectRatio = "wide"; }, "Invalid aspect ratio wide"},
        {"unknown format", [](TOutputOptions& o) { o.FileExt = ".ffm"; }, "Unknown output format ffm"},
        {"unknown extra option", [](TOutputOptions& o) { o.ExtOptions = "nosuchoption=1"; },
         "Unknown option nosuchoption"},
        {"dvd with auto norm and no rate", [](TOutputOptions& o) { o.TargetType = 3; },
         "Target dvd with norm auto needs a frame rate"},
        {"huge picture", [](TOutputOptions& o) { o.FrameSize = "99998x99998"; }, "Invalid frame size 99998x99998"},
        {"huge rate", [](TOutputOptions& o) { o.FrameRate = "1000000"; }, "Invalid frame rate 1000000"},
        {"huge sample rate", [](TOutputOptions& o) { o.AudioSampleRate = 2000000000; },
         "Invalid sample rate 2000000000"},
        {"huge channel count", [](TOutputOptions& o) { o.AudioChannels = 100000; }, "Invalid channel count 100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto task = ConvertTask(Clip(), Out("refused.mp4"));
        c.Change(task->OutputOptions);
        RecordingStepHost host(*task);
        ConversionStep(host, *task, {});
        EXPECT_EQ(host.States(), std::vector<int32_t>({tsConvertFailed}));
        const QStringList log = host.Log();
        // Two lines: the failure with the output path, then the reason.
        ASSERT_EQ(log.size(), 2) << log.join('\n').toStdString();
        EXPECT_EQ(log[0], "Converted video failed :" + Out("refused.mp4"));
        EXPECT_TRUE(log[1].startsWith(c.Reason)) << log[1].toStdString();
        // Refused before any job, so no output file exists.
        EXPECT_FALSE(QFile::exists(Out("refused.mp4")));
        EXPECT_EQ(LoadTaskReference(task->Converter), nullptr);
    }
}

TEST_F(ConversionStepTest, OutputOverTheInputIsRefusedAndTheInputKept)
{
    const qint64 size = QFileInfo(Clip()).size();
    // The output path is spelled through "./" but names the input file itself.
    auto task = ConvertTask(Clip(), Out("clip.mkv").replace("clip.mkv", "./clip.mkv"));
    task->OutputOptions.FileExt = ".mp4";
    RecordingStepHost host(*task);
    ConversionStep(host, *task, {});
    EXPECT_EQ(task->State.load(), tsConvertFailed);
    // The input keeps its size and still reads back as media.
    EXPECT_EQ(QFileInfo(Clip()).size(), size);
    EXPECT_TRUE(ReadBack(Clip()));
}

TEST_F(ConversionStepTest, SkipWhileConvertingLeavesBreak)
{
    auto task = ConvertTask(Clip(), Out("skipped.mp4"));
    RecordingStepHost host(*task);
    std::thread skipper;
    // Skip as the main window does, from another thread, the moment the
    // task shows "Converting": the job may or may not have started yet.
    host.OnState = [&](int32_t code) {
        // OnState receives every state code; the skipper starts at the first tsConverting.
        if (code == tsConverting)
            skipper = std::thread([&] {
                BreakTask(*task);
                // The converter may not exist yet; BreakTask alone must then stop the job.
                if (const auto converter = LoadTaskReference(task->Converter))
                    converter->Cancel();
            });
    };
    ConversionStep(host, *task, {});
    skipper.join();
    EXPECT_EQ(task->State.load(), tsBreak);
    // The last log line is the save line even for a broken task.
    EXPECT_TRUE(host.Log().last().startsWith("Converted video save to:"));
}

TEST(Converter, StopEndsARunningJobAsNeitherFinishedNorFailed)
{
    QTemporaryDir dir;
    ManualResetEvent progressed, ended;
    // Start true so the check shows the end handler set them to false.
    bool finished = true, error = true;
    // Handlers in order: progress, end, and an unused third.
    Converter converter({[&](int, const ConvertProgress& p) {
                             if (p.Frames > 0)
                                 progressed.Set();
                         },
                         [&](int job, bool f, bool e, const QString&) {
                             EXPECT_EQ(job, 0);
                             finished = f;
                             error = e;
                             ended.Set();
                         },
                         nullptr});
    ASSERT_TRUE(converter.LoadLibraries({}));
    // An endless test picture: only Stop can end this job.
    ASSERT_EQ(converter.AddInput("testsrc=size=160x120:rate=25", "lavfi"), 0);
    TOutputOptions options;
    options.FileName = dir.filePath("endless.mp4");
    ASSERT_TRUE(converter.AddOutput(options));
    ASSERT_TRUE(converter.Start());
    // Waits for encoded frames so Stop hits a running job.
    ASSERT_TRUE(progressed.WaitFor(std::chrono::seconds(30)));
    converter.Stop();
    ASSERT_TRUE(ended.WaitFor(std::chrono::seconds(5)));
    // Wait follows the end handler so the job's thread is done before the checks.
    converter.Wait();
    EXPECT_FALSE(finished);
    EXPECT_FALSE(error);
    EXPECT_FALSE(converter.Start()); // no job starts after a stop
}

TEST_F(ConversionStepTest, StartOnlyFormReportsThroughTheCallersHandlers)
{
    auto task = ConvertTask(Clip(), Out("captured.avi"));
    ManualResetEvent ended;
    bool finished = false;
    const auto converter = StartConversionOnly(
        *task, {nullptr, [&](int, bool f, bool, const QString&) { finished = f; ended.Set(); }, nullptr});
    ASSERT_TRUE(converter);
    EXPECT_EQ(LoadTaskReference(task->Converter), converter);
    EXPECT_EQ(task->ProgressMax.load(), 100);
    EXPECT_TRUE(task->ConvertBegin.isValid());
    ASSERT_TRUE(ended.WaitFor(std::chrono::seconds(30)));
    converter->Wait();
    EXPECT_TRUE(finished);
    // The task stays tsReady: only the caller's handler saw the end.
    EXPECT_EQ(task->State.load(), tsReady); // the caller reports

    auto missing = ConvertTask(Out("missing.mkv"), Out("never.avi"));
    // A missing input gives no converter, no reference and no change of state.
    EXPECT_FALSE(StartConversionOnly(*missing, {}));
    EXPECT_EQ(LoadTaskReference(missing->Converter), nullptr);
    EXPECT_EQ(missing->State.load(), tsReady);
}
