#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

// Guards the ThreadSanitizer build's test programs (see
// tests/main/SanitizerPlainFork.cpp): once a child program has run, a value
// handed to another thread under a lock must still count as ordered, or every
// test with a server thread that runs after a QProcess fails with false races.
TEST(ChildProcess, HandOverToAThreadStaysOrderedAfterAChildProgramRan)
{
    const QString program = QStandardPaths::findExecutable("true");
    if (program.isEmpty())
        GTEST_SKIP() << "no true program";
    QProcess child;
    child.start(program, {});
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);

    std::mutex mutex;
    std::condition_variable changed;
    std::unique_ptr<QString> handed;
    QString received;
    std::thread reader([&] {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return handed != nullptr; });
        received = *handed;
    });
    {
        std::lock_guard lock(mutex);
        handed = std::make_unique<QString>("made after the child");
    }
    changed.notify_all();
    reader.join();
    EXPECT_EQ(received, "made after the child");
}
