#pragma once
// Pictures of windows for a person to look at: tests that take them run only
// when CLIPFOLIO_SCREENSHOT_DIR names a folder (e.g. under Xvfb with the xcb
// platform).
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

inline bool ScreenshotsWanted()
{
    return !qEnvironmentVariableIsEmpty("CLIPFOLIO_SCREENSHOT_DIR");
}

// Shows the window and saves it as NAME.png in that folder.
inline void SaveScreenshot(QWidget& window, const QString& name)
{
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(100);
    window.grab().save(qEnvironmentVariable("CLIPFOLIO_SCREENSHOT_DIR") + "/" + name + ".png");
}
