/*
 * Checks the log window's fixed size, lines added while it is hidden, clearing, closing that only
 * hides, and lines posted from a worker thread. AddLogLine feeds the live window. The last test
 * shows that a line added after the window is destroyed does not crash.
 */
#include "core/app/Log.h"
#include "ui/app/ImageEx.h"
#include "ui/app/LogWindow.h"

#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

TEST(LogWindow, CollectsLinesWhileHiddenAndClearsOnDemand)
{
    TForm_Log log;
    EXPECT_EQ(log.size(), QSize(756, 362));
    EXPECT_FALSE(log.isVisible());
    // Lines added before show() still appear, so the window collects lines while hidden.
    AddLogLine("first");
    AddLogLine("second");
    log.show();
    EXPECT_EQ(log.Lines(), QStringList({"first", "second"}));
    EXPECT_TRUE(log.TextBox()->isReadOnly());

    QTest::mouseClick(log.ClearButton(), Qt::LeftButton);
    AddLogLine("after clear");
    EXPECT_EQ(log.Lines(), QStringList({"after clear"}));
}

TEST(LogWindow, LinesFromAnotherThreadArriveInOrder)
{
    TForm_Log log;
    std::thread worker([] {
        for (int i = 0; i < 3; ++i)
            AddLogLine("line " + QString::number(i));
    });
    // After the join, all three lines have been added; qWaitFor then runs the event loop until the
    // window holds them.
    worker.join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.Lines().size() == 3; }, 5000));
    EXPECT_EQ(log.Lines(), QStringList({"line 0", "line 1", "line 2"}));
}

TEST(LogWindow, ClosingOnlyHidesAndKeepsTheLines)
{
    TForm_Log log;
    log.show();
    AddLogLine("kept");
    // close() returns false, yet the window is hidden. The Hide and Close buttons hide it too, and
    // the line survives all three.
    EXPECT_FALSE(log.close());
    EXPECT_FALSE(log.isVisible());
    log.show();
    QTest::mouseClick(log.HideButton(), Qt::LeftButton);
    EXPECT_FALSE(log.isVisible());
    log.show();
    QTest::mouseClick(log.CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(log.isVisible());
    EXPECT_EQ(log.Lines(), QStringList({"kept"}));
}

TEST(LogWindow, TheSinkIsRemovedWithTheWindow)
{
    {
        // The window goes out of scope here, taking its sink with it before the next AddLogLine.
        TForm_Log log;
    }
    AddLogLine("dropped, not crashed");
}
