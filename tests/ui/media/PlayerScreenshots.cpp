// Saves pictures of player windows for a person to look at: runs only when
// CLIPFOLIO_SCREENSHOT_DIR names a folder, under Xvfb with the xcb platform.
// The pictures come from the screen, since the video has a native window of
// its own that a widget grab leaves out.
#include "PlayerFixture.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
void Shoot(QWidget& window, const QString& name)
{
    window.repaint(); // the time label may have changed since the last paint
    const QRect at = window.frameGeometry();
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), at.width(), at.height());
    EXPECT_TRUE(shot.save(qEnvironmentVariable("CLIPFOLIO_SCREENSHOT_DIR") + "/" + name + ".png"));
}
} // namespace

class PlayerScreenshots : public PlayerTest {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("CLIPFOLIO_SCREENSHOT_DIR"))
            GTEST_SKIP() << "CLIPFOLIO_SCREENSHOT_DIR not set";
    }
};

TEST_F(PlayerScreenshots, PlayingAndEmpty)
{
    auto playing = ShownPlayer(Clip("street-parade", {.Seconds = 10, .Width = 640, .Height = 360}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(playing.get()));
    ASSERT_TRUE(ReachesPosition(*playing, 1000));
    Shoot(*playing, "player-playing-1");
    ASSERT_TRUE(ReachesPosition(*playing, 3000));
    Shoot(*playing, "player-playing-2");
    playing->close();

    auto empty = ShownPlayer();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(empty.get()));
    QTest::qWait(200);
    Shoot(*empty, "player-empty");
}
