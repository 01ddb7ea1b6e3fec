// Hand-overs to the desktop that start nothing are reported; every window
// carries the application icon.
#include "core/app/Log.h"
#include "support/TempEnvironment.h"
#include "ui/UiTestSeams.h"
#include "ui/app/ShellActions.h"
#include "ui/app/SkinImage.h"

#include <QWidget>

#include <gtest/gtest.h>

TEST_F(TempEnvironmentTest, AHandOverThatStartsNothingIsReported)
{
    // RecordedShell restores the shell actions when destroyed, so the failing replacements below
    // last only for this test.
    RecordedShell shell;
    ShellActions().OpenAddress = [](const QString&) { return false; };
    ShellActions().ShowInFileManager = [](const QString&) { return false; };
    QStringList logged;
    // Captures log lines to compare with the dialog texts. The sink is removed before logged is
    // checked.
    SetLogSink([&](const QString& line) { logged << line; });
    ScriptedDialogs dialogs;

    EXPECT_FALSE(OpenAddress("http://www.example.com/help/"));
    EXPECT_FALSE(ShowInFileManager("/videos/clip.avi"));
    SetLogSink({});
    // Each failed hand-over gives the same sentence to both the message box and the log.
    const QStringList expected = {"No program could be started to open http://www.example.com/help/.",
                                  "No program could be started to open /videos/clip.avi."};
    EXPECT_EQ(dialogs.asked, expected);
    EXPECT_EQ(logged, expected);

    // A successful open adds no message, so asked stays at the two failures.
    ShellActions().OpenAddress = [](const QString&) { return true; };
    EXPECT_TRUE(OpenAddress("http://www.example.com/help/"));
    EXPECT_EQ(dialogs.asked.size(), 2);
}

TEST(ApplicationIcon, EveryWindowCarriesIt)
{
    // Installed for the whole application, so a plain QWidget created afterwards already has a
    // non-null icon.
    InstallApplicationIcon();
    QWidget window;
    EXPECT_FALSE(window.windowIcon().isNull());
}
