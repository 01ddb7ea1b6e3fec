// Inputs that are missing, empty, not media, cut short, or hold only one
// kind of stream end in a documented state, never in a crash or a hang.
#include "support/ConvertTestSupport.h"
#include "support/MediaClips.h"
#include "support/RecordingStepHost.h"
#include "support/TestFiles.h"

#include "core/convert/MediaSummary.h"
#include "core/tasks/TaskSteps.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(BadInput, EachEndsInItsState)
{
    QTemporaryDir dir;
    const QString clip = dir.filePath("clip.mkv");
    ASSERT_TRUE(MakeTestClip(clip, {.Seconds = 1}));
    ASSERT_TRUE(MakeTestClip(dir.filePath("sound.mkv"), {.Video = false}));
    ASSERT_TRUE(MakeTestClip(dir.filePath("picture.mkv"), {.Audio = false}));
    ASSERT_TRUE(WriteTestFile(dir.filePath("empty.mkv"), {}));
    ASSERT_TRUE(WriteTestFile(dir.filePath("text.mkv"), "This is not a video.\nJust some words.\n"));
    const QByteArray whole = ReadTestFile(clip);
    // The first half of a real clip's bytes may still parse as a header while its data stops
    // partway, so this case accepts either a conversion of what is there or a failure.
    ASSERT_TRUE(WriteTestFile(dir.filePath("truncated.mkv"), whole.left(whole.size() / 2)));

    struct Case {
        const char* Input;
        const char* Output;
        // The case passes if the task's final state is any one of these.
        std::vector<int32_t> States;       // any of these
        // AVMEDIA_TYPE_UNKNOWN in either field skips that stream check.
        AVMediaType Present, Absent;       // checked when converted
    };
    // The last two cases ask for an output that carries only the kind of stream the input lacks,
    // and expect tsConvertFailed.
    const Case cases[] = {
        {"missing.mkv", "a.mp4", {tsConvertFailed}, AVMEDIA_TYPE_UNKNOWN, AVMEDIA_TYPE_UNKNOWN},
        {"empty.mkv", "b.mp4", {tsConvertFailed}, AVMEDIA_TYPE_UNKNOWN, AVMEDIA_TYPE_UNKNOWN},
        {"text.mkv", "c.mp4", {tsConvertFailed}, AVMEDIA_TYPE_UNKNOWN, AVMEDIA_TYPE_UNKNOWN},
        {"truncated.mkv", "d.mp4", {tsConverted, tsFailed}, AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_UNKNOWN},
        {"sound.mkv", "e.mp4", {tsConverted}, AVMEDIA_TYPE_AUDIO, AVMEDIA_TYPE_VIDEO},
        {"picture.mkv", "f.mp4", {tsConverted}, AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO},
        {"picture.mkv", "g.mp3", {tsConvertFailed}, AVMEDIA_TYPE_UNKNOWN, AVMEDIA_TYPE_UNKNOWN},
        {"sound.mkv", "h.h264", {tsConvertFailed}, AVMEDIA_TYPE_UNKNOWN, AVMEDIA_TYPE_UNKNOWN},
    };
    for (const Case& c : cases) {
        // Every assertion failure inside the loop is tagged with the input and output, so a
        // failing row can be told apart.
        SCOPED_TRACE(std::string(c.Input) + " to " + c.Output);
        auto task = ConvertTask(dir.filePath(c.Input), dir.filePath(c.Output));
        RecordingStepHost host(*task);
        ConversionStep(host, *task, {});
        const int32_t state = task->State.load();
        // The state's text is printed when it is none of the allowed ones.
        EXPECT_NE(std::find(c.States.begin(), c.States.end(), state), c.States.end()) << StateText(state).toStdString();
        // On tsConvertFailed the line before the last names the output, leaving the last line for
        // the reason.
        if (state == tsConvertFailed) {
            const QStringList log = host.Log();
            ASSERT_GE(log.size(), 2);
            EXPECT_EQ(log[log.size() - 2], "Converted video failed :" + dir.filePath(c.Output));
        }
        // Only a converted output is read back; any other state ends the case here.
        if (state != tsConverted)
            continue;
        // The output is reopened as media to check which stream kinds it holds.
        const InputContextPtr file = ReadBack(dir.filePath(c.Output));
        ASSERT_TRUE(file);
        if (c.Present != AVMEDIA_TYPE_UNKNOWN) {
            EXPECT_TRUE(StreamParameters(*file, c.Present));
        }
        if (c.Absent != AVMEDIA_TYPE_UNKNOWN) {
            EXPECT_FALSE(StreamParameters(*file, c.Absent));
        }
    }
}

TEST(MediaSummary, DescribesAFileAndNothingForNonMedia)
{
    QTemporaryDir dir;
    const QString clip = dir.filePath("clip.mkv");
    ASSERT_TRUE(MakeTestClip(clip));
    const QStringList lines = MediaSummary(clip);
    // At least four file lines, a duration and two stream lines, with the video stream second to
    // last and the audio stream last.
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines[0], "File Name: " + clip);
    EXPECT_EQ(lines[1], "Format Name: matroska,webm");
    EXPECT_TRUE(lines[2].startsWith("Format Long Name: Matroska"));
    EXPECT_TRUE(lines[3].startsWith("File Size: "));
    // Either of two durations passes; if neither is there, the whole summary is printed.
    EXPECT_TRUE(lines.contains("Duration: 00:00:00.52") || lines.contains("Duration: 00:00:00.50"))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[lines.size() - 2].startsWith("Stream #0, 1/1000: Video: mpeg4"));
    EXPECT_TRUE(lines[lines.size() - 2].contains("25.00 tb(r)"));
    EXPECT_TRUE(lines.last().startsWith("Stream #1, 1/1000: Audio: pcm_s16le"));

    // Opening for writing creates an empty file; it and a missing path both give an empty summary,
    // with no File Name line either.
    ASSERT_TRUE(QFile(dir.filePath("text.txt")).open(QIODevice::WriteOnly));
    EXPECT_TRUE(MediaSummary(dir.filePath("text.txt")).isEmpty());
    EXPECT_TRUE(MediaSummary(dir.filePath("missing.mkv")).isEmpty());
}
