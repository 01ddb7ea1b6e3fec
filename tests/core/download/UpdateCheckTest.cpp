/*
 * Tests the update checker against MakerSiteServer, a test server that the fixture sets up as the
 * maker's host. The tests cover how versions compare, how a downloaded file-version list is
 * compared with the local one, the startup download of the latest version number, and the manual
 * check. Each fixture test first puts a page under kFolder on the server, then calls the function
 * under test. It then inspects the return value, the files left in ProgramFolder() and the
 * server's request counts.
 */
#include "core/app/DataFolder.h"
#include "core/app/IniFile.h"
#include "core/download/UpdateCheck.h"
#include "support/FakeSite.h"
#include "support/MakerSiteServer.h"
#include "support/TempEnvironment.h"
#include "support/TestFiles.h"

#include <QFile>

#include <future>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
// Folder on the maker host where the tests place Update.ini and Update.VerInfo; a file name is
// appended to it to form the request path.
const QString kFolder = "/products/multimedia/kestrix-clipfolio/update/";
} // namespace

// The expected results show that the comparison is textual rather than numeric. "2009.1.10"
// against "2009.1.9" first differs at '1' against '9', so it is not newer. An empty installed
// version makes a download newer, and an empty download is not newer than a real version.
TEST(UpdateCheck, VersionsCompareCharacterByCharacter)
{
    struct Case {
        const char* downloaded;
        const char* installed;
        bool newer;
    } const cases[] = {
        {"2009.1.2", "2009.1.1", true},
        {"2009.1.1", "2009.1.1", false},
        {"2009.1.10", "2009.1.9", false},
        {"2009.1.1", "", true},
        {"", "2009.1.1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNewerVersion(c.downloaded, c.installed), c.newer) << c.downloaded << " vs " << c.installed;
}

class UpdateCheckTest : public TempEnvironmentTest {
protected:
    // The program folder layout must exist before tests write lists into ProgramFolder().
    // BecomeMakerHost makes the update functions' requests reach this server.
    void SetUp() override
    {
        EnsureProgramFolderLayout();
        site.BecomeMakerHost();
    }
    MakerSiteServer site;
};

// The first pair shows several rules: names match case-insensitively (CLIPFOLIO equals clipfolio),
// 2 beats 1.5, and an entry absent locally is listed. Empty.dat, with an empty remote version, is
// not listed against local 0. Results keep the remote spelling, so "Help.chm" rather than
// "help.chm".
TEST_F(UpdateCheckTest, FileListComparison)
{
    const QString remote = ProgramFolder() + "remote.ini";
    const QString local = ProgramFolder() + "local.ini";
    ASSERT_TRUE(WriteTestFile(remote, "[FileVersion]\nclipfolio=5\nHelp.chm=2\nNew.dat=1\nEmpty.dat=\n"));
    ASSERT_TRUE(WriteTestFile(local, "[FileVersion]\nCLIPFOLIO=5\nhelp.chm=1.5\nEmpty.dat=0\n"));
    QString error;
    EXPECT_EQ(FilesNeedingUpdate(remote, local, &error), QStringList({"Help.chm", "New.dat"}));
    EXPECT_TRUE(error.isEmpty());

    ASSERT_TRUE(WriteTestFile(remote, "[FileVersion]\nclipfolio=five\n"));
    // A remote version that is not a number ("five") yields no files and fills the error text
    // instead.
    EXPECT_TRUE(FilesNeedingUpdate(remote, local, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());

    // Without a local list every listed file needs updating.
    ASSERT_TRUE(WriteTestFile(remote, "[FileVersion]\nclipfolio=5\n"));
    error.clear();
    EXPECT_EQ(FilesNeedingUpdate(remote, ProgramFolder() + "missing.ini", &error), QStringList({"clipfolio"}));
}

TEST_F(UpdateCheckTest, StartupDownloadWritesOverTheOldFileFromItsStart)
{
    // The old file is longer than the new content, which shows the download writes from offset
    // zero without truncating.
    const QString path = ProgramFolder() + "Update.ini";
    ASSERT_TRUE(WriteTestFile(path, "[Version]\nVer=2000.0.0\n; an older, longer file whose tail stays\n"));
    site.Put(kFolder + "Update.ini", "[Version]\nVer=2009.1.2\n");
    // The return value is the Ver entry of the downloaded [Version] section.
    EXPECT_EQ(DownloadLatestVersion(), std::optional<QString>("2009.1.2"));
    const QByteArray written = ReadTestFile(path);
    EXPECT_TRUE(written.startsWith("[Version]\nVer=2009.1.2\n"));
    EXPECT_TRUE(written.endsWith("whose tail stays\n"));
}

TEST_F(UpdateCheckTest, FailedStartupDownloadIsSilent)
{
    // Nothing was put on the server, so the download fails, returns nullopt and leaves no
    // Update.ini behind.
    EXPECT_EQ(DownloadLatestVersion(), std::nullopt);
    EXPECT_FALSE(QFile::exists(ProgramFolder() + "Update.ini"));
}

TEST_F(UpdateCheckTest, ManualCheckComparesAndDeletesTheDownloadedList)
{
    // The local list is the lowercase update.ini, while the list downloaded into the program
    // folder is Update.VerInfo.
    ASSERT_TRUE(WriteTestFile(ProgramFolder() + "update.ini", "[FileVersion]\nclipfolio=5\n"));
    site.Put(kFolder + "Update.VerInfo", "[FileVersion]\nclipfolio=5\n");
    ManualUpdateResult result = CheckForFileUpdates();
    EXPECT_FALSE(result.updateNeeded);
    EXPECT_TRUE(result.error.isEmpty());
    // The downloaded list is removed after comparing whether or not an update is needed; the
    // second half checks the case where extra.dll makes one needed.
    EXPECT_FALSE(QFile::exists(ProgramFolder() + "Update.VerInfo"));

    site.Put(kFolder + "Update.VerInfo", "[FileVersion]\nclipfolio=5\nextra.dll=1\n");
    EXPECT_TRUE(CheckForFileUpdates().updateNeeded);
    EXPECT_FALSE(QFile::exists(ProgramFolder() + "Update.VerInfo"));
}

TEST_F(UpdateCheckTest, ManualCheckFollowsTheLocationOfAFailedAnswerOnce)
{
    // The 503 answer carries a Location header pointing at /mirror. The check must fetch that
    // address, and exactly one request there shows it is followed once and not retried.
    site.PutFailureWithLocation(kFolder + "Update.VerInfo", 503, "http://" + site.Host() + "/mirror/Update.VerInfo");
    site.Put("/mirror/Update.VerInfo", "[FileVersion]\nnew.dll=1\n");
    EXPECT_TRUE(CheckForFileUpdates().updateNeeded);
    EXPECT_EQ(site.Requests("/mirror/Update.VerInfo"), 1);
}

TEST_F(UpdateCheckTest, ManualCheckThatCannotGetTheListSaysWhy)
{
    // Pointing the Maker host back at the server gives a 404, because no list was put there. Port
    // 1 on localhost gives a refused connection.
    const struct {
        QString maker;
        const char* reason;
    } cases[] = {
        {site.Host(), "HTTP status 404"}, // the list is missing
        {"127.0.0.1:1", "Connection refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        AppIniFile().WriteString("Hosts", "Maker", c.maker);
        const ManualUpdateResult result = CheckForFileUpdates();
        EXPECT_FALSE(result.updateNeeded);
        EXPECT_TRUE(result.error.isEmpty());
        // Failures to fetch the list go to checkFailure with the underlying reason, not to error,
        // and report no update needed.
        EXPECT_TRUE(result.checkFailure.contains(c.reason)) << result.checkFailure.toStdString();
    }
}

TEST_F(UpdateCheckTest, StartupCheckEndsWithinItsTimeLimit)
{
    FakeSite silent;
    // The fake site holds the answer body back, so only the 300 ms limit can end the download.
    silent.HoldAnswer("", kFolder + "Update.ini", "[Version]\nVer=2009.1.2\n");
    AppIniFile().WriteString("Hosts", "Maker", QString("127.0.0.1:%1").arg(silent.Port()));
    auto check = std::async(std::launch::async, [] { return DownloadLatestVersion(300ms); });
    // A 5 s wait leaves ample margin over 300 ms, while still catching a check that ignores its
    // limit.
    const bool ended = check.wait_for(5s) == std::future_status::ready;
    silent.ReleaseHeldBodies(); // lets a check without a limit end, too
    EXPECT_TRUE(ended);
    // Calling get() after releasing the bodies cannot block, and a timed-out check returns
    // nullopt.
    EXPECT_EQ(check.get(), std::nullopt);
}
