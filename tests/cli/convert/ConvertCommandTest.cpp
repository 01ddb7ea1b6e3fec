// clipfolio-cli convert and probe, run as a user would run them.
#include "support/MediaClips.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// ExitCode is -1 when the program did not exit normally.
struct CliResult {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// The command line program built beside this test (build/src/cli/).
CliResult RunCli(const QStringList& args)
{
    QProcess process;
    // The path is taken relative to the test binary's own folder, so the test runs from inside the
    // build tree.
    process.start(QCoreApplication::applicationDirPath() + "/../src/cli/clipfolio-cli", args);
    if (!process.waitForFinished(60000))
        process.kill();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

class ConvertCommand : public ::testing::Test {
protected:
    // Every test gets a fresh temporary folder with a generated clip.mkv, and the test stops if
    // the clip cannot be made. clip is declared after dir, so dir already exists when its path is
    // formed.
    void SetUp() override { ASSERT_TRUE(MakeTestClip(clip)); }
    QTemporaryDir dir;
    QString clip = dir.filePath("clip.mkv");
};
} // namespace

TEST_F(ConvertCommand, ConvertsWithTheSettingsGiven)
{
    const QString output = dir.filePath("out.avi");
    // Asks for 320x240 at rate 15 with stereo 16-bit PCM audio. The output is then probed to see
    // that each setting took effect.
    const CliResult r = RunCli({"convert", clip, output, "--size", "320x240", "--rate", "15", "--acodec",
                                "pcm_s16le", "--channels", "2", "--volume", "128"});
    EXPECT_EQ(r.ExitCode, 0) << r.Out.toStdString();
    EXPECT_TRUE(r.Out.contains("Converted video save to:" + output));
    EXPECT_TRUE(r.Out.trimmed().endsWith("Converted"));
    const CliResult probe = RunCli({"probe", output});
    EXPECT_EQ(probe.ExitCode, 0);
    EXPECT_TRUE(probe.Out.startsWith("File Name: " + output + "\n"));
    EXPECT_TRUE(probe.Out.contains("320x240")) << probe.Out.toStdString();
    EXPECT_TRUE(probe.Out.contains("15.00 tb(r)")) << probe.Out.toStdString();
    EXPECT_TRUE(probe.Out.contains("pcm_s16le")) << probe.Out.toStdString();
    // Either wording of a two-channel layout counts.
    EXPECT_TRUE(probe.Out.contains("2 channels") || probe.Out.contains("stereo")) << probe.Out.toStdString();
}

TEST_F(ConvertCommand, FailuresExitNonZero)
{
    // An .amr output needs the libopencore_amrnb encoder. The failure must name it on both streams
    // and exit with 1.
    CliResult r = RunCli({"convert", clip, dir.filePath("out.amr")});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_TRUE(r.Out.contains("libopencore_amrnb")) << r.Out.toStdString();
    EXPECT_TRUE(r.Out.trimmed().endsWith("Convert Failed"));

    EXPECT_TRUE(r.Err.contains("libopencore_amrnb")) << r.Err.toStdString();

    // The dvd target with its default norm needs a frame rate, so the conversion fails before it
    // starts.
    r = RunCli({"convert", clip, dir.filePath("out.mpeg"), "--target", "dvd"});
    EXPECT_EQ(r.ExitCode, 1) << r.Out.toStdString();
    EXPECT_TRUE(r.Err.contains("Target dvd with norm auto needs a frame rate")) << r.Err.toStdString();

    r = RunCli({"convert", dir.filePath("missing.mkv"), dir.filePath("out.avi")});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_TRUE(r.Err.contains("missing.mkv: No such file or directory")) << r.Err.toStdString();

    // Exit code 2 is kept apart from the failures above (exit 1). It covers the .mkv output and
    // the unknown option, and the rejected run must not create out.mp4.
    EXPECT_EQ(RunCli({"convert", clip, dir.filePath("out.mkv")}).ExitCode, 2);
    EXPECT_EQ(RunCli({"convert", clip, dir.filePath("out.mp4"), "--bogus", "1"}).ExitCode, 2);
    EXPECT_FALSE(QFile::exists(dir.filePath("out.mp4")));

    QFile text(dir.filePath("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not media\n");
    text.close();
    // A plain text file is not media, so probe fails with 1.
    EXPECT_EQ(RunCli({"probe", text.fileName()}).ExitCode, 1);
}
