// Runs clipfolio-cli download and upload against the fake sites.
#include "core/convert/MediaInput.h"

#include "support/CliProcess.h"
#include "support/FakeAccountSite.h"
#include "support/FakeSite.h"
#include "support/FakeVideoPages.h"
#include "support/MediaClips.h"
#include "support/TempEnvironment.h"
#include "support/TestBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>

using namespace FakeVideoPages;

namespace {
class TaskCommandsTest : public TempEnvironmentTest {
protected:
    // Every test has the account dave with password `"pw 1"`. The space checks that the whole
    // standard-input line is taken as the password.
    TaskCommandsTest() { account.AddUser("dave", "pw 1"); }

    QString Folder() const { return env.Root() + "videos"; }
    // A failed write is reported through `EXPECT_TRUE`, but the path is returned anyway.
    QString WriteFile(const QString& name, const QByteArray& content) const
    {
        const QString path = env.Root() + name;
        EXPECT_TRUE(WriteFileBytes(path, content));
        return path;
    }

    FakeSite site;
    FakeAccountSite account{site};
    // Declared after `site` and `account`, so it is constructed after them, since members are
    // initialised in declaration order.
    FakeSiteRouting routing{site};
};
} // namespace

TEST_F(TaskCommandsTest, DownloadPrintsTheLogAndTheStatesAndExitsZeroWhenFinished)
{
    const QByteArray video = PatternBytes(250000);
    AddVideoFile(site, "clip.flv", video);
    const ProgramRun run = RunProgram(CliPath(), {"download", FileAddress("clip.flv"), "--to", Folder()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString file = Folder() + "/clip.flv";
    EXPECT_EQ(ReadFileBytes(file), video);
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    // Standard output holds exactly the begin line, the end line and the saved path. State changes
    // go to standard error, and the last one must be Downloaded.
    ASSERT_EQ(lines.size(), 3) << run.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith("Vedio download begin:"));
    EXPECT_TRUE(lines[1].startsWith("Vedio download end:"));
    EXPECT_EQ(lines[2], "Downloaded video save to:" + file);
    EXPECT_TRUE(run.err.contains(FileAddress("clip.flv") + ": Downloading\n"));
    EXPECT_TRUE(run.err.endsWith(FileAddress("clip.flv") + ": Downloaded\n")) << run.err.toStdString();

    // The file is there now: a second download refuses to replace it.
    const ProgramRun again = RunProgram(CliPath(), {"download", FileAddress("clip.flv"), "--to", Folder()});
    // An existing target is reported as an argument error (2), not as a failed download (1).
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_TRUE(again.err.contains("exists already"));
}

TEST_F(TaskCommandsTest, DownloadAndConvertAYouTubeVideo)
{
    const QString clip = env.Root() + "clip.mkv";
    ASSERT_TRUE(MakeTestClip(clip));
    // The fake video serves a real clip from `MakeTestClip`, so the converted `yt_<vid>.avi` can
    // be opened as media below.
    AddYouTubeVideo(site, "cliVideo1", "t1", ReadFileBytes(clip));
    const ProgramRun run = RunProgram(
        CliPath(), {"download", "http://www.youtube.com/watch?v=cliVideo1", "--convert", "avi", "--to", Folder()});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    QString error;
    EXPECT_TRUE(OpenMediaInput(Folder() + "/yt_cliVideo1.avi", {}, nullptr, &error)) << error.toStdString();
    EXPECT_TRUE(run.out.contains("Converted video save to:" + Folder() + "/yt_cliVideo1.avi"));
}

TEST_F(TaskCommandsTest, PasswordComesFromStandardInputOnly)
{
    AddYouTubeVideo(site, "cliVideo2", "t2", "data");
    const QString address = "http://www.youtube.com/watch?v=cliVideo2";
    const ProgramRun wrong =
        RunProgram(CliPath(), {"download", address, "--user", "dave", "--password-stdin", "--to", Folder()}, "nope\n");
    // A wrong password is a run failure (1), not an argument error.
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_EQ(wrong.out, "Youtube Logining : dave ...\n");
    EXPECT_TRUE(wrong.err.endsWith(address + ": Login Failed\n")) << wrong.err.toStdString();

    const ProgramRun right =
        RunProgram(CliPath(), {"download", address, "--user", "dave", "--password-stdin", "--to", Folder()}, "pw 1\n");
    EXPECT_EQ(right.exitCode, 0) << right.out.toStdString() << right.err.toStdString();

    // A password on the command line, or `--user` without `--password-stdin`, is refused with 2
    // even though standard input holds the right password. The password must not appear in the
    // message.
    for (const QStringList& args : {QStringList{"download", address, "--user", "dave", "--password", "pw 1"},
                                    QStringList{"download", address, "--user", "dave"}}) {
        const ProgramRun refused = RunProgram(CliPath(), args, "pw 1\n");
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_FALSE(refused.err.contains("pw 1"));
    }
}

TEST_F(TaskCommandsTest, UploadQueuesOneTaskPerFile)
{
    const QString first = WriteFile("first.avi", PatternBytes(70000));
    const QString second = WriteFile("second.avi", PatternBytes(90000));
    // Shared upload options; the category name contains spaces and an ampersand.
    const QStringList common = {"--user", "dave", "--password-stdin", "--title", "Trip", "--tags", "sea sun",
                                "--category", "Travel & Events", "--description", "Two clips", "--private"};
    const ProgramRun run = RunProgram(CliPath(), QStringList{"upload", first, second} + common, "pw 1\n");
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("File : " + first + " Uploaded.\n"));
    EXPECT_TRUE(run.out.contains("File : " + second + " Uploaded.\n"));
    const QList<FakeAccountSite::Video> videos = account.Videos();
    ASSERT_EQ(videos.size(), 2);
    // The second stored video must hold the second file's bytes.
    EXPECT_EQ(videos[1].Content, PatternBytes(90000));

    // A missing input file is an argument error, while a wrong password on standard input fails
    // with 1.
    const ProgramRun missing = RunProgram(CliPath(), QStringList{"upload", env.Root() + "none.avi"} + common, "pw 1\n");
    EXPECT_EQ(missing.exitCode, 2);
    const ProgramRun wrong = RunProgram(CliPath(), QStringList{"upload", first} + common, "nope\n");
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_TRUE(wrong.out.contains("Youtube Logining : dave Failed!"));
}

TEST_F(TaskCommandsTest, FailedDownloadLeavesNoPartialFileAndMayBeRetried)
{
    // The transfer of `/cut.flv` is broken off, so each attempt must end in Download Failed.
    site.DropMidBody("", "/cut.flv", PatternBytes(300000));
    const QString file = Folder() + "/cut.flv";
    // Two attempts: if the first left a file behind, the second would be refused with "exists
    // already" and exit 2 instead of 1.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        const ProgramRun run = RunProgram(CliPath(), {"download", FileAddress("cut.flv"), "--to", Folder()});
        EXPECT_EQ(run.exitCode, 1) << attempt << ": " << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(": Downloaded\n")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(FileAddress("cut.flv") + ": Download Failed\n")) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(file));
    }
    EXPECT_TRUE(RunProgram(CliPath(), {"download", "--help"}).out.contains("removes the file"));
}

TEST_F(TaskCommandsTest, TerminatedDownloadLeavesNoPartialFile)
{
    site.HoldBody("", "/held.flv", PatternBytes(100000));
    // The program is terminated once the fake site has seen the request for `/held.flv` (waiting
    // up to 30 s), while the body is still held back.
    const ProgramRun run =
        TerminateWhenReady(CliPath(), {"download", FileAddress("held.flv"), "--to", Folder()},
                           [&] { return site.WaitForRequest("/held.flv", std::chrono::seconds(30)); });
    // 128 + SIGTERM is the usual shell status for a process ended by that signal.
    EXPECT_EQ(run.exitCode, 128 + SIGTERM) << run.err.toStdString();
    // The folder must be wholly empty, hidden entries included, so no partial or temporary file is
    // left.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}
