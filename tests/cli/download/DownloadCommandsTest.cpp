/*
 * Runs clipfolio-cli fetch and resolve against a FakeSite and checks the saved files, exit codes
 * and messages. Fetch is expected to write through hidden .clipfolio-fetch-* files in the target
 * folder. The tests check that none is left after a success, a failure or SIGTERM, and that a
 * failed fetch leaves an existing target unchanged.
 */
#include "cli/RunCli.h"

#include "support/CliProcess.h"

#include "support/FakeSite.h"
#include "support/FakeVideoPages.h"
#include "support/TempEnvironment.h"
#include "support/TestBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>

namespace {
class DownloadCommandsTest : public TempEnvironmentTest {
protected:
    FakeSite site;
    FakeSiteRouting routing{site};

    QByteArray ReadFile(const QString& path)
    {
        // A file that cannot be read gives "<unreadable>", so it never matches the expected
        // content, not even empty content.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
};
} // namespace

TEST_F(DownloadCommandsTest, FetchSavesTheWholeBodyAndReportsProgress)
{
    // 3 MiB of pattern bytes. The progress line counts 1024*1024 bytes as one MB, so the expected
    // text reads "3.00 MB of 3.00 MB (100%)".
    const QByteArray video = PatternBytes(3 * 1024 * 1024);
    FakeVideoPages::AddVideoFile(site, "clip.flv", video);
    const QString target = env.Root() + "clip.flv";

    const CliResult result = RunCli({"fetch", FakeVideoPages::FileAddress("clip.flv"), target});
    ASSERT_EQ(result.ExitCode, 0) << result.Err.toStdString();
    EXPECT_EQ(ReadFile(target), video);
    EXPECT_TRUE(result.Err.contains("Received 3.00 MB of 3.00 MB (100%)")) << result.Err.toStdString();
    EXPECT_EQ(QDir(env.Root()).entryList({".clipfolio-fetch-*"}, QDir::Files | QDir::Hidden).size(), 0);
}

TEST_F(DownloadCommandsTest, FailedFetchLeavesAnExistingFileAlone)
{
    site.DropMidBody("", "/cut.flv", PatternBytes(100000));
    const QString target = env.Root() + "keep.flv";
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    // Three failures follow: a 404, a body cut short (reason "partial"), and an https address,
    // which fetch refuses. Each must exit with 1, give its reason after "failed: ", and keep
    // "precious" in place.
    const struct {
        QString Address;
        QString Reason;
    } failures[] = {{site.Address("/missing.flv"), "HTTP status 404"},
                    {site.Address("/cut.flv"), "partial"},
                    {"https://x.example/", "only http:// addresses are fetched"}};
    for (const auto& failure : failures) {
        const CliResult result = RunCli({"fetch", failure.Address, target});
        EXPECT_EQ(result.ExitCode, 1) << failure.Address.toStdString();
        EXPECT_TRUE(result.Err.contains("failed: ") && result.Err.contains(failure.Reason))
            << result.Err.toStdString();
        EXPECT_EQ(ReadFile(target), "precious");
    }
    EXPECT_EQ(QDir(env.Root()).entryList({".clipfolio-fetch-*"}, QDir::Files | QDir::Hidden).size(), 0);
    // With no target argument, fetch exits with 2.
    EXPECT_EQ(RunCli({"fetch", site.Address("/missing.flv")}).ExitCode, 2);
}

TEST_F(DownloadCommandsTest, ResolvePrintsTheFileAddressOrFails)
{
    FakeVideoPages::AddYouTubeVideo(site, "cliVideo", "tok", "x");
    const CliResult found = RunCli({"resolve", "http://www.youtube.com/watch?v=cliVideo"});
    EXPECT_EQ(found.ExitCode, 0) << found.Err.toStdString();
    // The printed address carries the token given to the fake video page.
    EXPECT_EQ(found.Out, "http://www.youtube.com/get_video?video_id=cliVideo&t=tok\n");

    const CliResult missing = RunCli({"resolve", "http://www.youtube.com/watch?v=unknown"});
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_TRUE(missing.Out.isEmpty());
}

TEST_F(DownloadCommandsTest, TerminatedFetchLeavesNoHiddenFile)
{
    site.HoldBody("", "/held.flv", PatternBytes(100000));
    const QString target = env.Root() + "held.flv";
    // The program is terminated once the site has seen the request for the held body, so the fetch
    // is stopped while it waits for data. The expected code, 128 + SIGTERM, follows the usual
    // signal convention.
    const ProgramRun run = TerminateWhenReady(CliPath(), {"fetch", site.Address("/held.flv"), target}, [&] {
        return site.WaitForRequest("/held.flv", std::chrono::seconds(30));
    });
    EXPECT_EQ(run.exitCode, 128 + SIGTERM) << run.err.toStdString();
    EXPECT_EQ(QDir(env.Root()).entryList({".clipfolio-fetch-*"}, QDir::Files | QDir::Hidden).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(target));
}
