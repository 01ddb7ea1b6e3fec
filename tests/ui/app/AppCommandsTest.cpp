/*
 * Drives the update, help, about and start-up commands against a local maker-site server, with
 * shell actions recorded and message boxes answered from scripts. Each test gets a fresh temporary
 * environment, a program folder laid out in SetUp, and a skinned window. Scripted answers are
 * consumed in the order the dialogs appear, so each script lists them in that order.
 */
#include "core/app/DataFolder.h"
#include "core/app/SiteHosts.h"
#include "support/MakerSiteServer.h"
#include "support/TempEnvironment.h"
#include "support/TestFiles.h"
#include "ui/app/AppCommands.h"
#include "ui/app/WindowSkin.h"
#include "ui/UiTestSeams.h"

#include <QCoreApplication>
#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
// The folder on the maker's site that holds the update lists; tests put Update.VerInfo and
// Update.ini under it.
const QString kFolder = "/products/multimedia/kestrix-clipfolio/update/";
const QString kUpdateQuestion =
    "Before you proceed the update process, it is required to completely close the program which will be "
    "automatically launched upon finishing the updates.\r\nAre you sure to close the program now?";

} // namespace

class AppCommandsTest : public TempEnvironmentTest {
protected:
    // Lays out the program folder that tests write update.ini and the help file into, then makes
    // site answer for the maker's host.
    void SetUp() override
    {
        EnsureProgramFolderLayout();
        site.BecomeMakerHost();
    }
    MakerSiteServer site;
    RecordedShell shell;
    QWidget window;
    // The skin wraps window; the manual-update test checks that window's opacity is 1.0 after the
    // updater starts.
    WindowSkin skin{&window, 6, 1};
};

TEST_F(AppCommandsTest, ManualUpdateStartsTheFileUpdaterWhenTheUserAgrees)
{
    // A remote clipfolio=2 against a local clipfolio=1 makes an update available. The first
    // answer, No, must start nothing.
    site.Put(kFolder + "Update.VerInfo", "[FileVersion]\nclipfolio=2\n");
    ASSERT_TRUE(WriteTestFile(ProgramFolder() + "update.ini", "[FileVersion]\nclipfolio=1\n"));
    {
        ScriptedDialogs dialogs{mrNo};
        EXPECT_FALSE(RunManualUpdate(skin));
        EXPECT_EQ(dialogs.asked, QStringList({kUpdateQuestion}));
        EXPECT_TRUE(shell.started.isEmpty());
    }
    ScriptedDialogs dialogs{mrYes};
    EXPECT_TRUE(RunManualUpdate(skin));
    ASSERT_EQ(shell.started.size(), 1);
    // The updater receives, in this order, the update folder's address, the list's name, the local
    // version file and this program's path.
    EXPECT_EQ(shell.started[0], QStringList({"update/FileUpdate.exe", "http://" + site.Host() + kFolder,
                                             "Update.VerInfo", ProgramFolder() + "FileVers.ini",
                                             QCoreApplication::applicationFilePath()}));
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);
}

TEST_F(AppCommandsTest, ManualUpdateReportsTheLatestVersionAndBadNumbers)
{
    // Equal versions (2 and 2) give the latest-version notice, and a non-number ("two") gives a
    // message quoting it. An empty script answers mrNone to both.
    ASSERT_TRUE(WriteTestFile(ProgramFolder() + "update.ini", "[FileVersion]\nclipfolio=2\n"));
    site.Put(kFolder + "Update.VerInfo", "[FileVersion]\nclipfolio=2\n");
    ScriptedDialogs dialogs;
    EXPECT_FALSE(RunManualUpdate(skin));
    site.Put(kFolder + "Update.VerInfo", "[FileVersion]\nclipfolio=two\n");
    EXPECT_FALSE(RunManualUpdate(skin));
    ASSERT_EQ(dialogs.asked.size(), 2);
    EXPECT_EQ(dialogs.asked[0], "The current version is the latest version!");
    EXPECT_TRUE(dialogs.asked[1].contains("two"));
    EXPECT_TRUE(shell.started.isEmpty());
}

TEST_F(AppCommandsTest, ManualUpdateThatCannotCheckSaysSoInsteadOfLatest)
{
    // The list was never put, so the server answers 404, and that status reaches the message
    // instead of a latest-version claim.
    ScriptedDialogs dialogs;
    EXPECT_FALSE(RunManualUpdate(skin)); // the maker's site has no list
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0], "The update check could not be made: HTTP status 404");
    EXPECT_TRUE(shell.started.isEmpty());
}

TEST_F(AppCommandsTest, UpdaterThatDoesNotStartKeepsTheApplicationRunning)
{
    site.Put(kFolder + "Update.VerInfo", "[FileVersion]\nclipfolio=2\n");
    site.Put(kFolder + "Update.ini", "[Version]\nVer=2009.1.2\n");
    // With startSucceeds false, both updaters fail. The answers run Yes then OK for the manual
    // update, and Yes then OK for the start-up check, so asked[1] and asked[3] are the failure
    // notices.
    shell.startSucceeds = false;
    ScriptedDialogs dialogs{mrYes, mrOK, mrYes, mrOK};
    EXPECT_FALSE(RunManualUpdate(skin));
    EXPECT_FALSE(RunStartupUpdateCheck(true, "2009.1.1"));
    EXPECT_EQ(shell.started.size(), 2);
    ASSERT_EQ(dialogs.asked.size(), 4);
    EXPECT_EQ(dialogs.asked[1], "The updater update/FileUpdate.exe could not be started.");
    EXPECT_EQ(dialogs.asked[3], "The updater " + ProgramFolder() + "Update.exe could not be started.");
}

TEST_F(AppCommandsTest, StartupCheckAsksOnlyForANewerVersion)
{
    // The setting being off and an equal version both ask nothing. A request count of 1 shows that
    // only the equal-version call fetched Update.ini. 2009.1.2 against 2009.1.1 then asks, and
    // starts Update.exe with no arguments.
    site.Put(kFolder + "Update.ini", "[Version]\nVer=2009.1.2\n");
    ScriptedDialogs dialogs{mrYes};
    EXPECT_FALSE(RunStartupUpdateCheck(false, "2009.1.1")); // the setting is off
    EXPECT_FALSE(RunStartupUpdateCheck(true, "2009.1.2"));
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_EQ(site.Requests(kFolder + "Update.ini"), 1);
    EXPECT_TRUE(RunStartupUpdateCheck(true, "2009.1.1"));
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_TRUE(dialogs.asked[0].startsWith("A newer version of Kestrix Clipfolio is available"));
    EXPECT_EQ(shell.started, QList<QStringList>({{ProgramFolder() + "Update.exe"}}));
}

TEST_F(AppCommandsTest, HelpOpensTheLocalFileOrTheMakersPages)
{
    // There is no local .chm yet, so the first call opens the maker's help pages. After the file
    // is written, the second call opens the file.
    ShowHelp();
    ASSERT_TRUE(WriteTestFile(ProgramFolder() + "Kestrix Clipfolio.chm", "help"));
    ShowHelp();
    EXPECT_EQ(shell.opened, QStringList({MakerAddress("/products/multimedia/kestrix-clipfolio/help/"),
                                         ProgramFolder() + "Kestrix Clipfolio.chm"}));
}

// Only an exact lower-case rtmin as the first argument after the program counts; another case or a
// later position does not.
TEST(AppCommands, OnlyAnExactRtminStartsHidden)
{
    EXPECT_TRUE(StartsInNotificationArea({"clipfolio", "rtmin"}));
    EXPECT_TRUE(StartsInNotificationArea({"clipfolio", "rtmin", "more"}));
    EXPECT_FALSE(StartsInNotificationArea({"clipfolio", "RTMIN"}));
    EXPECT_FALSE(StartsInNotificationArea({"clipfolio"}));
    EXPECT_FALSE(StartsInNotificationArea({"clipfolio", "other", "rtmin"}));
}

TEST_F(AppCommandsTest, AboutShowsFiveLines)
{
    // The text is split on carriage returns into five pieces, with the version on the second and
    // the release date on the fourth.
    ScriptedDialogs dialogs{mrOK};
    ShowAbout(skin);
    ASSERT_EQ(dialogs.asked.size(), 1);
    const QStringList lines = dialogs.asked[0].split('\r');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[1], "Current Version: 2009.1.1");
    EXPECT_EQ(lines[3], "Release Date: November 30, 2008");
}
