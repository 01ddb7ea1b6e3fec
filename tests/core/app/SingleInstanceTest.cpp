#include "core/app/SingleInstance.h"
#include "support/TempEnvironment.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

// flock locks belong to open files, so two guards in one process exclude
// each other just as two processes do.
TEST_F(TempEnvironmentTest, SecondGuardIsRefusedUntilTheFirstReleases)
{
    SingleInstanceLock first(kInstanceEventName);
    ASSERT_TRUE(first.Acquire());
    EXPECT_TRUE(first.Path().startsWith(env.Root() + "runtime/"));
    {
        SingleInstanceLock second(kInstanceEventName);
        EXPECT_FALSE(second.Acquire());
        EXPECT_FALSE(second.Held());
    }
    first.Release();
    SingleInstanceLock third(kInstanceEventName);
    EXPECT_TRUE(third.Acquire());
    QFile file(third.Path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().trimmed().toLongLong(), QCoreApplication::applicationPid());
}
