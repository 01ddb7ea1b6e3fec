/*
 * Drives the capture window against the test devices: the proposed output name, refusals before
 * recording, snapshot-only runs, recording with and without conversion, and an optional screenshot
 * run. Each test builds its own TVideoCap on the fixture's link, so opened files and queued tasks
 * land in link. The fixture answers every message with answer and collects its text in messages,
 * so a test can check the exact wording. RecordASecond picks the test tone microphone and returns
 * once the time label has reached one second.
 */
#include "ui/DialogSeams.h"
#include "ui/media/CapturePreview.h"
#include "ui/media/VideoCapFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>

TEST_F(VideoCapTest, ProposesTheOutputNameAndFollowsTheFormatAndTheConversionBox)
{
    TVideoCap window(link);
    const QString capture = ProgramFolder() + "Capture/";
    const QString name = window.OutputFileName()->text();
    // The proposed name lies in the program folder's Capture subfolder, begins with "MyVideo-" and
    // takes ".flv" from the default format ".flv\Adobe Flash Video".
    EXPECT_TRUE(name.startsWith(capture + "MyVideo-")) << name.toStdString();
    EXPECT_TRUE(name.endsWith(".flv")) << name.toStdString();
    EXPECT_EQ(window.FileExt()->currentText(), ".flv\\Adobe Flash Video");
    EXPECT_EQ(window.VideoCodes()->currentText(), "Microsoft Video 1");
    EXPECT_EQ(window.AudioCodes()->currentText(), "[ Don't Compress ]");
    EXPECT_EQ(window.VideoCapFilters()->currentText(), "Test Pattern Camera");

    // Unchecking conversion records straight to AVI. chopped(4) drops ".flv", so ".avi" replaces
    // it, and the format list is disabled. Checking the box again and choosing mp3 swaps the
    // extension to ".mp3".
    window.ConvertVideo()->setChecked(false);
    EXPECT_EQ(window.OutputFileName()->text(), name.chopped(4) + ".avi");
    EXPECT_FALSE(window.FileExt()->isEnabled());
    window.ConvertVideo()->setChecked(true);
    window.FileExt()->setCurrentIndex(window.FileExt()->findText(".mp3\\MPEG Audio Layer-3"));
    EXPECT_EQ(window.OutputFileName()->text(), name.chopped(4) + ".mp3");
}

TEST_F(VideoCapTest, StartRefusesWithTheMessages)
{
    {
        // Without the test devices, the device list depends on the machine, so the test skips when
        // a real camera is present. TearDown unsets the variable anyway, so the skip path leaves
        // nothing set.
        qunsetenv("CLIPFOLIO_TEST_DEVICES");
        TVideoCap window(link);
        if (window.VideoCapFilters()->count() > 0)
            GTEST_SKIP() << "this machine has a camera";
        Click(window.StartButton());
        EXPECT_EQ(messages, QStringList{"Please specify a video capture device within the Capture Options."});
        qputenv("CLIPFOLIO_TEST_DEVICES", "1");
    }
    TVideoCap window(link);
    messages.clear();
    // An empty name is refused with one message, and Stop stays disabled, so no recording began.
    window.OutputFileName()->setText("");
    Click(window.StartButton());
    EXPECT_EQ(messages, QStringList{"Output File Name ?"});
    EXPECT_FALSE(window.StopButton()->isEnabled());

    // A 4-byte file that already exists: the overwrite question joins the path and its lines with
    // "\r". Answering Cancel keeps the file at 4 bytes.
    const QString existing = env.Root() + "kept.flv";
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("mine");
    file.close();
    window.OutputFileName()->setText(existing);
    messages.clear();
    answer = mrCancel;
    Click(window.StartButton());
    EXPECT_EQ(messages, QStringList{existing + "\rFile Exists\rOverload It?"});
    EXPECT_FALSE(window.StopButton()->isEnabled());
    EXPECT_EQ(QFileInfo(existing).size(), 4);
}

TEST_F(VideoCapTest, OnlySnapShotWritesPicturesButNoVideo)
{
    TVideoCap window(link);
    // Snapshot-only mode starts even with an empty output name, since it writes no video.
    window.OnlySnapShot()->setChecked(true);
    window.OutputFileName()->setText("");
    Click(window.StartButton());
    ASSERT_TRUE(window.SnapShotButton()->isEnabled());
    // A disabled device list is taken as the sign that capture is running. A moved clock shows
    // that frames are flowing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.VideoCapFilters()->isEnabled() && window.TimeLabel()->text() != "00:00:00"; },
                                kDeadlineMs));
    Click(window.SnapShotButton());
    const QString snapShot = window.LastSnapShotFile();
    ASSERT_TRUE(QFileInfo::exists(snapShot));
    EXPECT_TRUE(snapShot.startsWith(ProgramFolder() + "SnapShot/SnapShot-"));
    EXPECT_TRUE(snapShot.endsWith(".bmp"));
    // The snapshot is a 640x480 BMP in the program folder's SnapShot subfolder.
    EXPECT_EQ(QImage(snapShot).size(), QSize(640, 480));
    EXPECT_FALSE(window.SnapShotPreview()->pixmap().isNull());
    Click(window.StopButton());
    EXPECT_TRUE(window.StartButton()->isEnabled());
    // Neither Capture nor Temp receives a file in this mode.
    EXPECT_TRUE(FilesIn(ProgramFolder() + "Capture").isEmpty());
    EXPECT_TRUE(FilesIn(ProgramFolder() + "Temp").isEmpty());

    messages.clear();
    // With no video, Replay gives the "Not Exists" message. Upload adds a second message and opens
    // nothing.
    Click(window.ReplayButton());
    EXPECT_EQ(messages, QStringList{"\rVideo File Not Exists!"});
    Click(window.UploadButton());
    EXPECT_EQ(messages.size(), 2);
    EXPECT_TRUE(link.opened.isEmpty());

    // Deleting twice: the second click finds nothing to do.
    Click(window.DeleteSnapShotButton());
    // Deleting removes the file, clears the last snapshot name and empties the preview. A second
    // delete finds nothing and leaves the name empty.
    EXPECT_FALSE(QFileInfo::exists(snapShot));
    EXPECT_TRUE(window.LastSnapShotFile().isEmpty());
    EXPECT_TRUE(window.SnapShotPreview()->pixmap().isNull());
    Click(window.DeleteSnapShotButton());
    EXPECT_TRUE(window.LastSnapShotFile().isEmpty());
}

TEST_F(VideoCapTest, RecordsThenConvertsAndDeletesTheTemporaryRecording)
{
    // Both formats go through conversion. The recording first goes to Temp/Capture-... and is
    // converted after Stop.
    for (const char* format : {".flv\\Adobe Flash Video", ".mp3\\MPEG Audio Layer-3"}) {
        TVideoCap window(link);
        window.FileExt()->setCurrentIndex(window.FileExt()->findText(format));
        const QString output = window.OutputFileName()->text();
        // The spy is created before recording starts, so a ConversionEnded emitted quickly cannot
        // be missed.
        QSignalSpy ended(&window, &TVideoCap::ConversionEnded);
        RecordASecond(window);
        const QString temporary = window.RecordingFile();
        EXPECT_TRUE(temporary.startsWith(ProgramFolder() + "Temp/Capture-")) << temporary.toStdString();
        // After Stop the temporary file still exists and Start stays disabled until conversion
        // ends. Then the temporary file is gone, and the output exceeds 1000 bytes.
        Click(window.StopButton());
        EXPECT_TRUE(QFileInfo::exists(temporary));
        EXPECT_FALSE(window.StartButton()->isEnabled());
        ASSERT_TRUE(window.Converting());
        ASSERT_TRUE(ended.wait(kDeadlineMs)) << format;
        EXPECT_TRUE(window.StartButton()->isEnabled());
        EXPECT_FALSE(QFileInfo::exists(temporary));
        EXPECT_GT(QFileInfo(output).size(), 1000) << format;
        EXPECT_EQ(window.SavePathLabel()->text(), output);
        Click(window.ReplayButton());
        // Replay opens the converted output, which is the last entry in link.opened.
        EXPECT_EQ(link.opened.value(link.opened.size() - 1), output);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

TEST_F(VideoCapTest, RecordsStraightToTheAviWithoutConversion)
{
    TVideoCap window(link);
    // Without conversion the AVI is written directly as the output. Temp stays empty and Start is
    // enabled right after Stop.
    window.ConvertVideo()->setChecked(false);
    const QString output = window.OutputFileName()->text();
    RecordASecond(window);
    Click(window.StopButton());
    EXPECT_TRUE(window.StartButton()->isEnabled());
    EXPECT_GT(QFileInfo(output).size(), 10000);
    EXPECT_EQ(window.SavePathLabel()->text(), output);
    EXPECT_TRUE(FilesIn(ProgramFolder() + "Temp").isEmpty());
}

// Pictures for a person to look at: only when CLIPFOLIO_SCREENSHOT_DIR
// names a folder (run under Xvfb with the xcb platform).
TEST_F(VideoCapTest, Screenshots)
{
    // Runs only when CLIPFOLIO_SCREENSHOT_DIR is set. Each shot is saved as a PNG named after its
    // state.
    const QString folder = qEnvironmentVariable("CLIPFOLIO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "CLIPFOLIO_SCREENSHOT_DIR not set";
    TVideoCap window(link);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto shoot = [&](const QString& name) { EXPECT_TRUE(window.grab().save(folder + "/" + name + ".png")); };
    shoot("capture-idle");
    // The focus mark on the picture that opens the product page.
    if (WaitUntilActive(&window)) {
        window.VideoImg()->setFocus();
        shoot("capture-idle-focus");
    }
    window.Pages()->Activate(1);
    shoot("capture-options");
    window.Pages()->Activate(0);
    RecordASecond(window);
    shoot("capture-recording-1");
    // The string comparison works because the label is zero-padded "hh:mm:ss" of fixed width.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.TimeLabel()->text() >= "00:00:03"; }, kDeadlineMs));
    Click(window.SnapShotButton());
    shoot("capture-recording-2-snapshot");
    // Full screen, as the screen shows it.
    QTest::mouseDClick(window.VideoWindow(), Qt::LeftButton);
    ASSERT_NE(window.FullScreenPreview(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.FullScreenPreview()));
    QTest::qWait(300);
    // The full-screen preview is a separate top-level window, so the whole screen is grabbed
    // rather than the capture window. The 300 ms wait lets it paint first.
    EXPECT_TRUE(window.screen()->grabWindow(0).save(folder + "/capture-fullscreen.png"));
    QTest::keyClick(window.FullScreenPreview(), Qt::Key_Escape);
    EXPECT_EQ(window.FullScreenPreview(), nullptr);
    window.ConvertVideo()->setChecked(false);
    Click(window.StopButton());
    shoot("capture-stopped");
    if (WaitUntilActive(&window)) {
        window.SavePathLabel()->setFocus();
        shoot("capture-stopped-focus");
    }
    // The window on the screen, a little beyond its edges: the rounded corners.
    QTest::qWait(300);
    // The frame is widened by 8 pixels on each side so that the rounded corners show against the
    // desktop.
    const QRect around = window.frameGeometry().adjusted(-8, -8, 8, 8);
    EXPECT_TRUE(window.screen()
                    ->grabWindow(0, around.x(), around.y(), around.width(), around.height())
                    .save(folder + "/capture-on-screen.png"));
}
