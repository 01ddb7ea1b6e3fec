// The capture window's input lines and what it does when a device, the disk
// or the output folder fails.
#include "core/app/Log.h"
#include "core/media/CaptureInputLines.h"
#include "support/RecordedStreams.h"
#include "ui/app/MessageBox.h"
#include "ui/media/VideoCapFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Only "Test Tone Microphone" has input lines. Select records "device/port" whatever the outcome,
// then reports selectError, where an empty error means success.
class FakeInputLines : public CaptureInputLines {
public:
    QList<CaptureInputLine> Lines(const CaptureDevice& device, QString*) override
    {
        return device.Name == "Test Tone Microphone" ? lines : QList<CaptureInputLine>{};
    }
    bool Select(const CaptureDevice& device, const CaptureInputLine& line, QString* error) override
    {
        // Writes through error without checking it, so callers must pass a non-null pointer.
        selected << device.Name + "/" + line.Port;
        *error = selectError;
        return selectError.isEmpty();
    }
    // Line In is the only line whose flag is true; the tests expect that line to be chosen when a
    // window opens, and no line chosen when none is true.
    QList<CaptureInputLine> lines{{"Microphone", "analog-input-mic", false},
                                  {"Line In", "analog-input-linein", true},
                                  {"Rear Mic", "analog-input-rear-mic", false}};
    QString selectError;
    QStringList selected;
};

// An X server of the test's own, so that its screen can go away.
class PrivateXServer {
public:
    // -displayfd 1 makes Xvfb write its display number on standard output, which becomes ":N". If
    // the server fails to start or says nothing within 10 s, display_ stays empty, and
    // VideoCapScreenTest::SetUp checks for that.
    PrivateXServer()
    {
        // -displayfd: the server picks a free display and writes its number.
        server_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp"});
        if (server_.waitForStarted() && server_.waitForReadyRead(10000))
            display_ = ":" + QString::fromLatin1(server_.readLine()).trimmed();
    }
    ~PrivateXServer() { Stop(); }
    QString Display() const { return display_; }
    // Tests call this to make the screen vanish mid-recording; the destructor calls it again.
    void Stop()
    {
        server_.kill();
        server_.waitForFinished();
    }

private:
    QProcess server_;
    QString display_;
};

class VideoCapFaultsTest : public VideoCapTest {
protected:
    // The sink and the fake lines are set after the base setup and removed in reverse order in
    // TearDown, before the base teardown runs.
    void SetUp() override
    {
        VideoCapTest::SetUp();
        SetLogSink([this](const QString& line) { log << line; });
        SetInputLinesForTesting(&inputLines);
    }
    void TearDown() override
    {
        SetInputLinesForTesting(nullptr);
        SetLogSink({});
        VideoCapTest::TearDown();
    }
    static void Choose(QComboBox* list, const QString& entry)
    {
        const int index = list->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        list->setCurrentIndex(index);
    }
    // Records straight into a new AVI file in the temporary folder.
    void StartRecording(TVideoCap& window, const QString& name)
    {
        window.ConvertVideo()->setChecked(false);
        window.OutputFileName()->setText(env.Root() + name);
        Click(window.StartButton());
    }
    // Idle means Start, the device list and the output name are usable, while Stop and Snapshot
    // are not.
    static void ExpectIdle(const TVideoCap& window)
    {
        EXPECT_TRUE(window.StartButton()->isEnabled());
        EXPECT_FALSE(window.StopButton()->isEnabled());
        EXPECT_FALSE(window.SnapShotButton()->isEnabled());
        EXPECT_TRUE(window.VideoCapFilters()->isEnabled());
        EXPECT_TRUE(window.OutputFileName()->isEnabled());
    }
    QStringList LogLinesWith(const QString& text) const { return log.filter(text); }

    FakeInputLines inputLines;
    QStringList log;
};

// The screen of an X server of the test's own is the video device.
class VideoCapScreenTest : public VideoCapFaultsTest {
protected:
    // DISPLAY points at the private server so its screen is offered as a device; TearDown unsets
    // it before the base teardown.
    void SetUp() override
    {
        VideoCapFaultsTest::SetUp();
        ASSERT_FALSE(server.Display().isEmpty()) << "Xvfb did not start";
        qputenv("DISPLAY", server.Display().toUtf8());
    }
    void TearDown() override
    {
        qunsetenv("DISPLAY");
        VideoCapFaultsTest::TearDown();
    }
    // The name the device list uses for the server's screen, for example "Screen (:5)".
    QString Screen() const { return "Screen (" + server.Display() + ")"; }

    // Constructed with the fixture, so Xvfb is already running when SetUp reads its display.
    PrivateXServer server;
};
} // namespace

TEST_F(VideoCapFaultsTest, InputLinesOfTheMicrophoneAndTheChosenOneSelectedAtStart)
{
    TVideoCap window(link);
    Choose(window.AudioCapFilters(), "Test Tone Microphone");
    QStringList names;
    for (int i = 0; i < window.InputLines()->count(); ++i)
        names << window.InputLines()->itemText(i);
    EXPECT_EQ(names, (QStringList{"Microphone", "Line In", "Rear Mic"}));
    // The line marked true is preselected.
    EXPECT_EQ(window.InputLines()->currentText(), "Line In");

    Choose(window.InputLines(), "Rear Mic");
    // A snapshot-only preview records no sound, so Start and Stop here must select no line.
    window.OnlySnapShot()->setChecked(true); // a preview has no sound
    Click(window.StartButton());
    Click(window.StopButton());
    EXPECT_TRUE(inputLines.selected.isEmpty());
    window.OnlySnapShot()->setChecked(false);

    StartRecording(window, "a.avi");
    // The line cannot be changed while recording.
    EXPECT_FALSE(window.InputLines()->isEnabled());
    Click(window.StopButton());
    // The line chosen in the list is selected when a real recording starts.
    EXPECT_EQ(inputLines.selected, QStringList{"Test Tone Microphone/analog-input-rear-mic"});

    // A line the sound system will not take is a log line; the recording goes on.
    inputLines.selectError = "PulseAudio: Access denied";
    StartRecording(window, "b.avi");
    // The refusal does not stop the recording.
    EXPECT_TRUE(window.StopButton()->isEnabled());
    Click(window.StopButton());
    // The error reaches the log once, with the "Capture: " prefix, and no message box is shown.
    EXPECT_EQ(LogLinesWith("Capture: PulseAudio: Access denied").size(), 1) << log.join("|").toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();

    // No line enabled: none chosen, none selected.
    inputLines.lines = {{"Microphone", "analog-input-mic", false}};
    inputLines.selected.clear();
    TVideoCap second(link);
    Choose(second.AudioCapFilters(), "Test Tone Microphone");
    EXPECT_EQ(second.InputLines()->count(), 1);
    // The only line is not marked, so none is current, and starting selects nothing.
    EXPECT_EQ(second.InputLines()->currentIndex(), -1);
    StartRecording(second, "c.avi");
    Click(second.StopButton());
    EXPECT_TRUE(inputLines.selected.isEmpty());
}

TEST_F(VideoCapScreenTest, ScreenThatGoesAwayEndsTheRecordingAndLeavesAReadableFile)
{
    TVideoCap window(link);
    Choose(window.VideoCapFilters(), Screen());
    Choose(window.AudioCapFilters(), "Test Tone Microphone");
    StartRecording(window, "screen.avi");
    ASSERT_TRUE(window.StopButton()->isEnabled()) << messages.join("|").toStdString();
    // The time text is zero-padded "hh:mm:ss", so comparing strings orders it the same way as
    // time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.TimeLabel()->text() >= "00:00:01"; }, kDeadlineMs));

    // Killing the server takes the captured screen away during the recording.
    server.Stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.StartButton()->isEnabled(); }, kDeadlineMs));
    ExpectIdle(window);
    // The loss is logged once, naming the screen, and the window returns to idle.
    EXPECT_EQ(LogLinesWith("Capture: \"" + Screen() + "\" stopped: ").size(), 1) << log.join("|").toStdString();
    // The partial file keeps its path and must hold at least 0.9 s of both picture and sound at
    // the screen's 640-pixel width.
    EXPECT_EQ(window.SavePathLabel()->text(), env.Root() + "screen.avi");
    const RecordedStreams streams = ReadRecordedStreams(env.Root() + "screen.avi");
    ASSERT_TRUE(streams.Readable);
    EXPECT_EQ(streams.Width, 640);
    EXPECT_GE(streams.VideoSeconds, 0.9);
    EXPECT_GE(streams.AudioSeconds, 0.9);
}

TEST_F(VideoCapScreenTest, FormatTheScreenRefusesIsToldAndNothingStarts)
{
    TVideoCap window(link);
    Choose(window.VideoCapFilters(), Screen());
    // Asking for more than the screen's 640 x 480 makes the device refuse to open.
    Choose(window.VideoFormats(), "1280 x 720, 15 fps"); // larger than the 640 x 480 screen
    StartRecording(window, "big.avi");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first(), "Cannot open \"" + Screen() + "\": Invalid argument");
    EXPECT_EQ(LogLinesWith("Capture: " + messages.first()).size(), 1);
    ExpectIdle(window);
    // The failed start leaves no file behind.
    EXPECT_FALSE(QFileInfo::exists(env.Root() + "big.avi"));
}

TEST_F(VideoCapFaultsTest, OutputFolderThatCannotBeWritten)
{
    // The parent folder does not exist, so nothing can be written there.
    const QString output = env.Root() + "no-such-folder/out";
    {
        // Recording straight into it: refused at Start with the reason.
        TVideoCap window(link);
        window.ConvertVideo()->setChecked(false);
        window.OutputFileName()->setText(output + ".avi");
        Click(window.StartButton());
        ASSERT_EQ(messages.size(), 1);
        // The message carries the system's reason.
        EXPECT_EQ(messages.first(), "Cannot write \"" + output + ".avi\": No such file or directory");
        ExpectIdle(window);
    }
    messages.clear();
    // Converting into it: the recording in the Temp folder is kept.
    TVideoCap window(link);
    // Conversion stays as the new window starts, so capture goes to a recording file elsewhere and
    // only the converted output aims at the missing folder.
    window.OutputFileName()->setText(output + ".flv");
    QSignalSpy ended(&window, &TVideoCap::ConversionEnded);
    Click(window.StartButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.TimeLabel()->text() >= "00:00:01"; }, kDeadlineMs));
    // The recording's path is read while recording, before Stop.
    const QString recording = window.RecordingFile();
    Click(window.StopButton());
    ASSERT_TRUE(ended.wait(kDeadlineMs));
    ExpectIdle(window);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_FALSE(QFileInfo::exists(output + ".flv"));
    EXPECT_TRUE(ReadRecordedStreams(recording).Readable) << recording.toStdString();
    // Conversion fails silently, apart from one log line that names where the recording was kept.
    EXPECT_EQ(LogLinesWith("the recording stays in \"" + recording + "\"").size(), 1) << log.join("|").toStdString();
}
