// Runs the programs of the Debian package, unpacked (dpkg -x) into the folder
// CLIPFOLIO_INSTALLED_ROOT, the way a user starts them: scripts/package runs
// this after building the package.
#include "support/CliProcess.h"
#include "support/MediaClips.h"
#include "support/TempEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QThread>

namespace {
class InstalledPackage : public TempEnvironmentTest {
protected:
    void SetUp() override
    {
        if (root.isEmpty())
            GTEST_SKIP() << "CLIPFOLIO_INSTALLED_ROOT is not set";
        // Installed, the data folder follows the rule for installed programs.
        qunsetenv("CLIPFOLIO_HOME");
        qunsetenv("CLIPFOLIO_REGISTRY");
    }
    QString Program(const QString& name) const { return root + "/usr/bin/" + name; }

    const QString root = qEnvironmentVariable("CLIPFOLIO_INSTALLED_ROOT");
    const QString dataFolder = env.Root() + "data/kestrix-clipfolio/";
};

bool WaitFor(const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(30000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}
} // namespace

TEST_F(InstalledPackage, CommandLineHelpsAndConverts)
{
    const ProgramRun help = RunProgram(Program("clipfolio-cli"), {"--help"});
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.contains("convert INPUT OUTPUT")) << help.out.toStdString();

    const QString clip = env.Root() + "clip.mkv";
    ASSERT_TRUE(MakeTestClip(clip));
    const QString output = env.Root() + "out.avi";
    const ProgramRun convert = RunProgram(Program("clipfolio-cli"), {"convert", clip, output});
    EXPECT_EQ(convert.exitCode, 0) << convert.out.toStdString() << convert.err.toStdString();
    EXPECT_TRUE(convert.out.trimmed().endsWith("Converted")) << convert.out.toStdString();
    EXPECT_GT(QFileInfo(output).size(), 0);
}

// The application comes up offscreen, keeps its data in the XDG data folder
// and writes nothing beside its executable, though root could write there.
TEST_F(InstalledPackage, ApplicationStartsAndKeepsItsDataOutOfBin)
{
    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    app.setProcessEnvironment(environment);
    app.start(Program("clipfolio"), {});
    ASSERT_TRUE(app.waitForStarted());
    // A second start rings the first one and ends at once: the first is up
    // and listening.
    EXPECT_TRUE(WaitFor([&] {
        return app.state() == QProcess::Running && QDir(dataFolder + "DlTemp").exists()
            && RunProgram(Program("clipfolio"), {}).exitCode == 0 && app.state() == QProcess::Running;
    })) << app.readAllStandardError().toStdString();
    app.terminate();
    app.waitForFinished();
    EXPECT_EQ(QDir(root + "/usr/bin").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"clipfolio", "clipfolio-cli"}));
}
