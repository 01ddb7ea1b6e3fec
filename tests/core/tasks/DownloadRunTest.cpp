/*
 * Runs the task runner end to end against a fake web site, then checks each task's state, the
 * grid's state text, the log lines and the ordered notification events. Each test registers routes
 * on the site and queues tasks through the fixture. It then calls Run, or Start and Finish with a
 * Skip, Stop or row move in between, while the fixture serves the runner's queued calls on this
 * thread. Stalled bodies share the stalled event: their content providers block on it after
 * sending the first half, and TearDown sets it so they let go.
 */
#include "RunnerFixture.h"

#include "core/app/IniFile.h"
#include "core/app/ManualResetEvent.h"
#include "core/convert/ConversionSettings.h"
#include "core/convert/MediaInput.h"
#include "core/convert/OutputFormats.h"

#include "support/FakeVideoPages.h"
#include "support/MediaClips.h"
#include "support/TestBytes.h"

#include <QFile>
#include <QRegularExpression>

#include <httplib.h>

using namespace FakeVideoPages;
using namespace std::chrono_literals;

namespace {
class DownloadRunTest : public RunnerFixture {
protected:
    // The event is set before the base TearDown finishes any remaining run, so a content provider
    // still blocked in WaitFor wakes at once instead of holding its connection for up to 30
    // seconds.
    void TearDown() override
    {
        stalled.Set();
        RunnerFixture::TearDown();
    }

    // A file whose first half comes at once and whose rest never comes.
    void AddStalledFile(const QString& name, const QByteArray& body)
    {
        // The provider announces the whole length but serves only half. For a 2000-byte body, the
        // call at offset 0 writes 1000 bytes. The next call, at offset 1000, blocks on stalled for
        // up to 30 seconds and then returns false, which makes httplib end the response short of
        // its announced length.
        site.Route("GET", kFileHost, FakeSite::ExactTarget("/" + name),
                   [this, body](const RecordedRequest&, httplib::Response& response) {
                       response.set_content_provider(
                           size_t(body.size()), "video/x-flv",
                           [this, body](size_t offset, size_t, httplib::DataSink& sink) {
                               if (offset == 0)
                                   return sink.write(body.constData(), size_t(body.size() / 2));
                               // Blocking keeps the connection open with no data, so the client's
                               // read time-out, Skip or Stop decides how the transfer ends.
                               stalled.WaitFor(30s);
                               return false;
                           });
                   });
    }
    // Serves the runner's calls until the task's Progress reaches count, so with count 1 the
    // transfer has received bytes. Returns false after SpinUntil's 30-second default.
    bool WaitForProgress(const TvdwTaskItem* task, int64_t count)
    {
        return SpinUntil([task, count] { return task->Progress.load() >= count; });
    }

    // The three lines of a transfer, in order, with their times.
    void ExpectTransferLines(const TvdwTaskItem* task, const QStringList& lines)
    {
        // Asserting the count first keeps the indexing below in range, and the failure message
        // prints the lines received.
        ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
        // The times must equal the task's own DownloadBegin and DownloadEnd as formatted by
        // LogLineTime, so the log and the task fields agree.
        EXPECT_EQ(lines[0], "Vedio download begin:" + LogLineTime(task->DownloadBegin));
        EXPECT_EQ(lines[1], "Vedio download end:" + LogLineTime(task->DownloadEnd));
        EXPECT_EQ(lines[2], "Downloaded video save to:" + task->DownloadFile);
        // Checks the shape of the time text independently of LogLineTime: two digits, two digits,
        // four digits, then a two-digit hour, minute and second. Only the begin line is checked.
        const QRegularExpression time("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$");
        EXPECT_TRUE(time.match(lines[0].mid(QString("Vedio download begin:").size())).hasMatch());
    }

    ManualResetEvent stalled; // set at the end, so the stalled bodies end
};
} // namespace

TEST_F(DownloadRunTest, DownloadAndConvertRunsToFinishedWithAPlayableOutput)
{
    // A real clip is made so that the conversion has decodable input, and the fake YouTube page
    // for id clipABC with token tok1 serves its bytes.
    const QString clip = dir.filePath("clip.mkv");
    ASSERT_TRUE(MakeTestClip(clip));
    const QByteArray video = ReadFileBytes(clip);
    AddYouTubeVideo(site, "clipABC", "tok1", video);

    auto task = NewTask();
    task->Kind = tkDownload | tkConvert;
    task->Source = "http://www.youtube.com/watch?v=clipABC";
    task->DownloadFile = dir.filePath("dl.flv");
    task->ConvertFile = dir.filePath("out.mp4");
    task->TargetExt = ".mp4";
    ConversionSettings settings;
    // Output options come from the .mp4 preset and are then completed with the target path and
    // extension.
    FormatPresets(settings, ".mp4");
    task->OutputOptions = ReadOutputOptions(settings);
    CompleteOutputOptions(task->OutputOptions, task->ConvertFile, ".mp4");
    TvdwTaskItem* t = Add(std::move(task));
    Run();

    EXPECT_EQ(t->State.load(), tsConverted);
    EXPECT_EQ(GridState(t), "Finished");
    // The watch address was resolved to the get_video address built from the id and the token.
    EXPECT_EQ(t->VideoURL, "http://www.youtube.com/get_video?video_id=clipABC&t=tok1");
    EXPECT_EQ(t->FileSize.load(), video.size());
    EXPECT_EQ(ReadFileBytes(t->DownloadFile), video);
    // Only the state notifications 1, 10, 20, 30 and 40 are kept. The first must be 1, and the
    // first occurrences of 10, 20 and 30 must come in that order before the last 40, so repeated
    // notifications of a state do not break the check.
    const QStringList states = events.filter(QRegularExpression("^state (1|10|20|30|40)$"));
    EXPECT_EQ(states.first(), "state 1");
    EXPECT_TRUE(states.indexOf("state 10") < states.indexOf("state 20")
                && states.indexOf("state 20") < states.indexOf("state 30")
                && states.indexOf("state 30") < states.lastIndexOf("state 40"))
        << events.join(", ").toStdString();
    EXPECT_EQ(events.first(), "start");
    EXPECT_EQ(events.last(), "end");

    // The log holds the three transfer lines, then the conversion lines from index 3, ending with
    // the converted file's path.
    ExpectTransferLines(t, log.mid(0, 3));
    ASSERT_GE(log.size(), 6);
    EXPECT_TRUE(log[3].startsWith("Vedio convert begin:"));
    EXPECT_EQ(log.last(), "Converted video save to:" + t->ConvertFile);

    QString error;
    // Opening the output and finding a video stream with a positive duration shows the conversion
    // wrote a playable file.
    const InputContextPtr output = OpenMediaInput(t->ConvertFile, {}, nullptr, &error);
    ASSERT_TRUE(output) << error.toStdString();
    bool hasVideo = false;
    for (unsigned i = 0; i < output->nb_streams; ++i)
        hasVideo |= output->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
    EXPECT_TRUE(hasVideo);
    EXPECT_GT(output->duration, 0);
}

TEST_F(DownloadRunTest, AddressResolvedToHttpsFailsWithTwoLogLines)
{
    // The address is already https, so the task fails before any request: exactly two log lines,
    // no recorded request and no download file.
    TvdwTaskItem* t = AddDownload("https://secure.example/clip.flv", "a.flv");
    Run();
    EXPECT_EQ(t->State.load(), tsFailed);
    EXPECT_EQ(GridState(t), "Failed");
    EXPECT_EQ(log, QStringList({"Support only http URLs!", "url:https://secure.example/clip.flv"}));
    EXPECT_TRUE(site.Requests().isEmpty());
    EXPECT_FALSE(QFile::exists(t->DownloadFile));
}

TEST_F(DownloadRunTest, UnresolvedAddressFailsWithoutLogLines)
{
    // The page has no token, so the address cannot be resolved, and the task fails before any
    // transfer line is logged.
    AddYouTubeVideoWithoutToken(site, "noToken");
    TvdwTaskItem* t = AddDownload("http://www.youtube.com/watch?v=noToken", "a.flv");
    Run();
    EXPECT_EQ(GridState(t), "Failed");
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(DownloadRunTest, DroppedTransferEndsDownloadFailedAndTheNextTaskStarts)
{
    // DropMidBody closes the connection partway; the check below expects the file to hold the
    // first 200000 of the 400000 bytes.
    const QByteArray video = PatternBytes(400000);
    site.DropMidBody(kFileHost, "/drop.flv", video);
    AddVideoFile(site, "good.flv", video);
    TvdwTaskItem* dropped = AddDownload(FileAddress("drop.flv"), "drop.flv");
    dropped->Kind = tkDownload | tkConvert; // the conversion is skipped
    dropped->ConvertFile = dir.filePath("drop.mp4");
    TvdwTaskItem* good = AddDownload(FileAddress("good.flv"), "good.flv");
    Run();

    EXPECT_EQ(dropped->State.load(), tsDownloadFailed);
    EXPECT_EQ(GridState(dropped), "Download Failed");
    EXPECT_EQ(ReadFileBytes(dropped->DownloadFile), video.left(video.size() / 2));
    ExpectTransferLines(dropped, log.mid(0, 3));
    EXPECT_TRUE(log[3].startsWith("Download failed: ")) << log[3].toStdString();

    EXPECT_EQ(good->State.load(), tsDownloaded);
    EXPECT_EQ(GridState(good), "Finished");
    EXPECT_EQ(ReadFileBytes(good->DownloadFile), video);
    // The good task's transfer lines start at index 4, after the dropped task's three lines and
    // its failure line.
    ExpectTransferLines(good, log.mid(4));
    // There is no state 30 notification in the whole run and no convert file, so a failed download
    // does not go on to conversion.
    EXPECT_FALSE(events.contains("state 30"));
    EXPECT_FALSE(QFile::exists(dropped->ConvertFile));
}

TEST_F(DownloadRunTest, UnwritableDownloadFileEndsDownloadFailedAndTheRunGoesOn)
{
    AddVideoFile(site, "a.flv", PatternBytes(200000));
    // The save can fail in two ways: the parent folder does not exist, or the device rejects
    // writes.
    QStringList targets{dir.filePath("missing/a.flv")};
    if (QFile::exists("/dev/full"))
        targets << "/dev/full"; // every write fails as on a full disk
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        log.clear();
        // Targets starting with '/' are kept as given by AddDownload rather than placed in the
        // temporary folder.
        TvdwTaskItem* unwritable = AddDownload(FileAddress("a.flv"), target);
        TvdwTaskItem* next = AddDownload(FileAddress("a.flv"), "next.flv");
        Run();
        EXPECT_EQ(GridState(unwritable), "Download Failed");
        // Six lines: the transfer itself succeeds, so begin and end are logged, then the save
        // failure with the target and a reason in parentheses, then the next task's three lines.
        ASSERT_EQ(log.size(), 6);
        EXPECT_TRUE(log[0].startsWith("Vedio download begin:"));
        EXPECT_TRUE(log[1].startsWith("Vedio download end:"));
        EXPECT_TRUE(log[2].startsWith("Downloaded video could not be saved to:" + target + " ("))
            << log[2].toStdString();
        EXPECT_FALSE(unwritable->DownloadFailure.isEmpty());
        EXPECT_EQ(GridState(next), "Finished");
        ExpectTransferLines(next, log.mid(3));
        EXPECT_EQ(events.last(), "end");
        // Dropping the runner and clearing the tasks lets the next target start a fresh run on an
        // empty list, and leaves TearDown no run to finish.
        runner.reset();
        ClearTasks(grid, list);
    }
}

TEST_F(DownloadRunTest, FailedTransferLogsWhyAfterTheTransferLines)
{
    // A 300 ms stall time-out makes the stalled case fail quickly instead of waiting out the
    // provider's 30-second block.
    AppIniFile().WriteInteger("Network", "StallTimeoutMs", 300);
    AddStalledFile("stalled.flv", PatternBytes(2000));
    site.DropMidBody(kFileHost, "/drop.flv", PatternBytes(400000));
    // Each source fails a different way: an unrouted path gives a 404, the stalled body times out
    // and the dropped body closes early. Only a fragment of each reason is matched.
    const struct {
        QString source;
        const char* reason;
    } cases[] = {
        {FileAddress("missing.flv"), "HTTP status 404"},
        {FileAddress("stalled.flv"), "Read timed out"},
        {FileAddress("drop.flv"), "transfer closed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        log.clear();
        TvdwTaskItem* t = AddDownload(c.source, "a.flv");
        Run();
        EXPECT_EQ(GridState(t), "Download Failed");
        EXPECT_TRUE(t->DownloadFailure.contains(c.reason)) << t->DownloadFailure.toStdString();
        // Four lines: the three transfer lines, then the failure line repeating DownloadFailure
        // exactly.
        ASSERT_EQ(log.size(), 4) << log.join('\n').toStdString();
        EXPECT_EQ(log[3], "Download failed: " + t->DownloadFailure);
        runner.reset();
        ClearTasks(grid, list);
    }
}

TEST_F(DownloadRunTest, SkipDuringATransferLeavesAPartialFileAndBreak)
{
    const QByteArray video = PatternBytes(300000);
    // 300000 bytes, of which only the first 150000 are ever sent.
    AddStalledFile("stalled.flv", video);
    AddVideoFile(site, "next.flv", video);
    TvdwTaskItem* skipped = AddDownload(FileAddress("stalled.flv"), "stalled.flv");
    TvdwTaskItem* next = AddDownload(FileAddress("next.flv"), "next.flv");
    Start();
    // Skipping only after at least one byte has arrived ensures the transfer is open and the task
    // is Downloading.
    ASSERT_TRUE(WaitForProgress(skipped, 1));
    EXPECT_EQ(GridState(skipped), "Downloading");
    SkipCurrentTask(*runner, list);
    Finish();

    EXPECT_EQ(skipped->State.load(), tsBreak);
    EXPECT_EQ(GridState(skipped), "Break");
    const QByteArray partial = ReadFileBytes(skipped->DownloadFile);
    // The partial file is kept: a non-empty prefix of the video no longer than the 150000 bytes
    // sent.
    EXPECT_TRUE(!partial.isEmpty() && partial.size() <= video.size() / 2 && video.startsWith(partial));
    ExpectTransferLines(skipped, log.mid(0, 3));
    // A skip is logged as a failure with the reason Disconnected, even though the state is Break.
    EXPECT_EQ(log[3], "Download failed: Disconnected");
    EXPECT_EQ(GridState(next), "Finished");
    EXPECT_EQ(ReadFileBytes(next->DownloadFile), video);
}

TEST_F(DownloadRunTest, StopDuringTheSecondOfThreeTasksBreaksTheRestAndEndsTheRun)
{
    const QByteArray video = PatternBytes(200000);
    AddVideoFile(site, "one.flv", video);
    AddStalledFile("two.flv", video);
    AddVideoFile(site, "three.flv", video);
    TvdwTaskItem* one = AddDownload(FileAddress("one.flv"), "one.flv");
    TvdwTaskItem* two = AddDownload(FileAddress("two.flv"), "two.flv");
    TvdwTaskItem* three = AddDownload(FileAddress("three.flv"), "three.flv");
    Start();
    // Stop comes while the second task's body is stalled after its first bytes.
    ASSERT_TRUE(WaitForProgress(two, 1));
    StopRun(*runner, list);
    Finish();

    EXPECT_EQ(GridState(one), "Finished");
    EXPECT_EQ(GridState(two), "Break");
    EXPECT_EQ(GridState(three), "Break");
    // The third task is never requested and only two tasks begin, so Stop breaks a waiting task
    // without starting it.
    EXPECT_EQ(site.CountRequests("/three.flv"), 0);
    EXPECT_EQ(events.filter(QRegularExpression("^begin ")).size(), 2);
    EXPECT_EQ(events.last(), "end");
}

TEST_F(DownloadRunTest, ReadyTaskMovedToTheTopDuringARunIsTakenNext)
{
    const QByteArray video = PatternBytes(100000);
    // HoldBody keeps first.flv's body back until ReleaseHeldBodies, so the first task stays
    // Downloading while the rows are moved.
    site.HoldBody(kFileHost, "/first.flv", video);
    AddVideoFile(site, "second.flv", video);
    AddVideoFile(site, "third.flv", video);
    TvdwTaskItem* first = AddDownload(FileAddress("first.flv"), "first.flv");
    AddDownload(FileAddress("second.flv"), "second.flv");
    TvdwTaskItem* third = AddDownload(FileAddress("third.flv"), "third.flv");
    Start();
    ASSERT_TRUE(SpinUntil([first] { return first->State.load() == tsDownloading; }));
    // Two moves take third from row 3 to row 1, giving the order third, first, second.
    MoveTaskUp(list, third->Row);
    MoveTaskUp(list, third->Row);
    EXPECT_EQ(third->Row, 1); // the top row
    site.ReleaseHeldBodies();
    Finish();

    // After first ends, the runner takes third and then second, so it picks each next ready task
    // from the current row order rather than the order at the start.
    EXPECT_EQ(events.filter(QRegularExpression("^begin ")),
              QStringList({"begin " + FileAddress("first.flv"), "begin " + FileAddress("third.flv"),
                           "begin " + FileAddress("second.flv")}));
}
