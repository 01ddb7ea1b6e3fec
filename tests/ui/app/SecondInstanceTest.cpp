// Starts the real application: a second start while one runs ends at once
// without a window; once the first has ended a start works again.
#include "core/app/IniFile.h"
#include "core/app/SingleInstance.h"
#include "support/TempEnvironment.h"
#include "ui/app/InstanceBell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {
QString ApplicationPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath("../src/ui/clipfolio");
}

// True once the process holds the instance lock (it writes its id there).
bool WaitForLockHolder(const QString& lockFile, qint64 pid)
{
    return QTest::qWaitFor(
        [&] {
            QFile file(lockFile);
            return file.open(QIODevice::ReadOnly) && file.readAll().trimmed().toLongLong() == pid;
        },
        20000);
}

void StartApplication(QProcess& process)
{
    process.setProgram(ApplicationPath());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
}
} // namespace

TEST_F(TempEnvironmentTest, SecondStartEndsAtOnceAndAStartAfterTheFirstWorks)
{
    ASSERT_TRUE(QFile::exists(ApplicationPath()));
    // No update check against the outside world.
    IniFile(env.ProgramFolder() + "KestrixClipfolio.ini").WriteString("Hosts", "Maker", "127.0.0.1:1");
    QFile::setPermissions(env.Root() + "runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString lockFile = SingleInstanceLock(kInstanceEventName).Path();

    QProcess first;
    StartApplication(first);
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_TRUE(WaitForLockHolder(lockFile, first.processId()));

    QProcess second;
    StartApplication(second);
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(10000));

    QProcess third;
    StartApplication(third);
    ASSERT_TRUE(third.waitForStarted(10000));
    EXPECT_TRUE(WaitForLockHolder(lockFile, third.processId()));
    EXPECT_EQ(third.state(), QProcess::Running);
    third.terminate();
    EXPECT_TRUE(third.waitForFinished(10000));
}

// The test holds the instance lock and listens like a running instance; the
// real executable started second rings it and ends.
TEST_F(TempEnvironmentTest, SecondStartAsksTheRunningInstanceToShowItself)
{
    ASSERT_TRUE(QFile::exists(ApplicationPath()));
    QFile::setPermissions(env.Root() + "runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SingleInstanceLock lock(kInstanceEventName);
    ASSERT_TRUE(lock.Acquire());
    InstanceBell bell(lock.Path());
    ASSERT_TRUE(bell.Listen());
    int rings = 0;
    QObject::connect(&bell, &InstanceBell::Rung, [&rings] { ++rings; });

    QProcess second;
    StartApplication(second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rings == 1; }, 5000));
}
