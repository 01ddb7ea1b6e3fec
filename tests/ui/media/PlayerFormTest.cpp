/*
 * Tests the player window against the real media engine. Each test opens a window through the
 * fixture's ShownPlayer, drives it with simulated clicks, keys and slider moves, and then checks
 * two things: what the widgets show (Play or Pause, the time label, full screen) and what the
 * engine reports (source, state, position). Engine changes are asynchronous, so checks on them go
 * through the fixture's polling helpers, each bounded by kDeadlineMs. The log sink and the
 * open-file answerer are process-wide hooks, so a test that sets one resets it before it ends.
 */
#include "PlayerFixture.h"

#include "core/app/Log.h"
#include "support/TestFiles.h"
#include "ui/NoMainWindow.h"
#include "ui/app/FileChooser.h"
#include "ui/tasks/MainWindow.h"
#include "ui/tasks/ToolWindows.h"

#include <QAudioOutput>
#include <QPointer>
#include <QSignalSpy>
#include <QSlider>
#include <QVideoWidget>

// A window with no file keeps its defaults: a 600x450 minimum, no frame, and zero time on both
// sides of the label.
TEST_F(PlayerTest, AnEmptyWindowShowsZeroTimeAndPlaysNothing)
{
    auto w = ShownPlayer();
    EXPECT_EQ(w->windowTitle(), "Video Player");
    EXPECT_EQ(w->minimumSize(), QSize(600, 450));
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w->TimeLabel()->text(), "00:00:00 / 00:00:00");
    EXPECT_TRUE(ShowsPlay(*w));
    EXPECT_TRUE(w->FileNameLabel()->isHidden());

    // With no source, Play and Stop must leave the engine down and the label untouched.
    QTest::mouseClick(w->PlayButton(), Qt::LeftButton);
    QTest::mouseClick(w->StopButton(), Qt::LeftButton);
    EXPECT_FALSE(w->GraphUp());
    EXPECT_TRUE(ShowsPlay(*w));
    EXPECT_TRUE(w->Player()->source().isEmpty());
    EXPECT_EQ(w->TimeLabel()->text(), "00:00:00 / 00:00:00");
}

TEST_F(PlayerTest, ANinetyMinuteFileShowsItsLengthRightAfterItStarts)
{
    // 90 * 60 = 5400 s, which the label must show as 01:30:00; a 32x32 picture at one frame per
    // second and no sound keeps the clip cheap to make.
    const QString file = Clip("ninety-minutes", {.Seconds = 90 * 60, .Width = 32, .Height = 32, .Rate = "1", .Audio = false});
    auto w = ShownPlayer(file);
    EXPECT_TRUE(ShowsPause(*w));
    // The name shows over the picture for a while.
    EXPECT_TRUE(w->FileNameLabel()->isVisible());
    EXPECT_EQ(w->FileNameLabel()->text(), "ninety-minutes.mkv");
    // The length shows as soon as the engine knows it; on a busy machine
    // the position may have moved on by then.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->TimeLabel()->text().endsWith(" / 01:30:00"); }, kDeadlineMs))
        << w->TimeLabel()->text().toStdString();
    // A position starting "00:0" means less than ten minutes have been played.
    EXPECT_TRUE(w->TimeLabel()->text().startsWith("00:0")) << w->TimeLabel()->text().toStdString();
}

TEST_F(PlayerTest, PauseThenPlayGoesOnFromThePausedPosition)
{
    auto w = ShownPlayer(TenSeconds());
    // Waits until one second has played, so the pause happens mid-file.
    ASSERT_TRUE(ReachesPosition(*w, 1000));
    QTest::mouseClick(w->PauseButton(), Qt::LeftButton);
    EXPECT_TRUE(ShowsPlay(*w));
    // The Play button shows at once, but the engine pauses asynchronously, so the state is awaited
    // before the position is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Player()->playbackState() == QMediaPlayer::PausedState; }));
    const qint64 paused = w->Player()->position();

    // The spy is attached before Play so that every position reported after the resume is seen;
    // none may fall more than 100 ms before the paused point, which rules out a restart from zero.
    QSignalSpy positions(w->Player(), &QMediaPlayer::positionChanged);
    QTest::mouseClick(w->PlayButton(), Qt::LeftButton);
    EXPECT_TRUE(ShowsPause(*w));
    ASSERT_TRUE(ReachesPosition(*w, paused + 500));
    for (const QList<QVariant>& reported : positions)
        EXPECT_GE(reported.at(0).toLongLong(), paused - 100);
}

TEST_F(PlayerTest, StopThenPlayStartsTheFileAgainFromTheStart)
{
    auto w = ShownPlayer(TenSeconds());
    ASSERT_TRUE(ReachesPosition(*w, 1500));
    QTest::mouseClick(w->StopButton(), Qt::LeftButton);
    EXPECT_FALSE(w->GraphUp());
    EXPECT_TRUE(ShowsPlay(*w));
    // Stop unloads the file entirely, so the next Play has to load it again.
    EXPECT_TRUE(w->Player()->source().isEmpty());

    QTest::mouseClick(w->PlayButton(), Qt::LeftButton);
    EXPECT_TRUE(w->GraphUp());
    EXPECT_TRUE(ShowsPause(*w));
    ASSERT_TRUE(ReachesPosition(*w, 1));
    // After stopping at 1.5 s, a position under one second shows playback restarted from the
    // beginning instead of resuming.
    EXPECT_LT(w->Player()->position(), 1000);
}

TEST_F(PlayerTest, TheEndOfTheFileLeavesFullScreenShowsPlayAndPlayStartsAgain)
{
    // The one-second clip ends quickly; full screen is entered before it does.
    auto w = ShownPlayer(OneSecond());
    ASSERT_TRUE(ReachesPosition(*w, 1));
    QTest::mouseDClick(w->Video(), Qt::LeftButton);
    EXPECT_TRUE(w->Video()->isFullScreen());

    ASSERT_TRUE(SettlesStopped(*w));
    EXPECT_FALSE(w->Video()->isFullScreen());
    // Reaching the end acts like Stop: the source is cleared and full screen is left.
    EXPECT_TRUE(w->Player()->source().isEmpty());

    QTest::mouseClick(w->PlayButton(), Qt::LeftButton);
    EXPECT_TRUE(ShowsPause(*w));
    EXPECT_TRUE(ReachesPosition(*w, 1));
}

TEST_F(PlayerTest, DoubleClickTogglesFullScreenAndAnyKeyLeavesIt)
{
    auto empty = ShownPlayer();
    QTest::mouseDClick(empty->Video(), Qt::LeftButton);
    // On an empty window a double click does not enlarge anything.
    EXPECT_FALSE(empty->Video()->isFullScreen()) << "nothing loaded, nothing to enlarge";

    auto w = ShownPlayer(TenSeconds());
    ASSERT_TRUE(ReachesPosition(*w, 1));
    QTest::mouseDClick(w->Video(), Qt::LeftButton);
    EXPECT_TRUE(w->Video()->isFullScreen());
    QTest::mouseDClick(w->Video(), Qt::LeftButton);
    EXPECT_FALSE(w->Video()->isFullScreen());

    QTest::mouseDClick(w->Video(), Qt::LeftButton);
    // Any key, A here, leaves full screen, and playback keeps going.
    QTest::keyClick(w->Video(), Qt::Key_A);
    EXPECT_FALSE(w->Video()->isFullScreen());
    EXPECT_TRUE(w->GraphUp());
}

TEST_F(PlayerTest, TheVolumeSliderReachesTheEngineLinearly)
{
    auto w = ShownPlayer(TenSeconds());
    QSlider* level = w->SoundLevel();
    EXPECT_EQ(level->minimum(), 0);
    EXPECT_EQ(level->maximum(), 10000);
    EXPECT_EQ(level->tickInterval(), 1000);
    // The slider runs from 0 to 10000 and starts at 3000, giving a volume of 0.3, so volume =
    // value / 10000.
    EXPECT_EQ(level->value(), 3000);
    EXPECT_FLOAT_EQ(w->Audio()->volume(), 0.3f);
    EXPECT_EQ(w->Player()->audioOutput(), w->Audio());
    ASSERT_TRUE(ReachesPosition(*w, 1));

    // For example, 5000 gives 0.5 and the ends 0 and 10000 give 0.0 and 1.0.
    for (const auto& [value, volume] : {std::pair{0, 0.0f}, std::pair{5000, 0.5f}, std::pair{10000, 1.0f}}) {
        level->setValue(value);
        EXPECT_FLOAT_EQ(w->Audio()->volume(), volume) << value;
    }
    // A file opened later starts at the slider's level too.
    level->setValue(0);
    // A newly opened file takes the slider's current level of 0 and does not reset it.
    w->OpenAndPlay(OneSecond());
    EXPECT_FLOAT_EQ(w->Audio()->volume(), 0.0f);
}

TEST_F(PlayerTest, TheSeekBarFollowsThePositionAndSeeksWhenDragged)
{
    auto w = ShownPlayer(TenSeconds());
    QSlider* seek = w->SeekBar();
    // Waits until the bar's maximum reflects the ten-second length and its value has passed two
    // seconds, so a later position under 1.5 s can only come from a seek.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seek->maximum() >= 9000 && seek->value() >= 2000; }, kDeadlineMs));

    // Dragged back: only a seek can bring the position down.
    seek->setSliderDown(true);
    // Pressing, moving and then releasing the handle acts like a drag to 500 ms.
    seek->setSliderPosition(500);
    seek->setSliderDown(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Playing(*w) && w->Player()->position() < 1500; }, kDeadlineMs));
    // The bar then follows the new, lower position.
    EXPECT_TRUE(QTest::qWaitFor([&] { return seek->value() < 1500; }, kDeadlineMs));
}

TEST_F(PlayerTest, TheOpenButtonPlaysTheChosenFile)
{
    const QString file = OneSecond();
    // Answers the file dialog in place of the user, checking that only one file is asked for.
    SetOpenFileAnswerer([&](const QString&, bool several) {
        EXPECT_FALSE(several);
        return QStringList{file};
    });
    auto w = ShownPlayer();
    QTest::mouseClick(w->OpenButton(), Qt::LeftButton);
    // Restores the default chooser so later clicks are not answered by this lambda.
    SetOpenFileAnswerer({});
    EXPECT_EQ(w->FileName(), file);
    EXPECT_TRUE(ReachesPosition(*w, 1));

    // An empty list is how a cancelled dialog answers.
    SetOpenFileAnswerer([](const QString&, bool) { return QStringList(); });
    QTest::mouseClick(w->OpenButton(), Qt::LeftButton);
    SetOpenFileAnswerer({});
    EXPECT_EQ(w->FileName(), file) << "Cancel keeps the file";
}

TEST_F(PlayerTest, WindowsPlayIndependentlyAndClosingStopsAndFreesOne)
{
    auto first = ShownPlayer(TenSeconds());
    // Held by a QPointer and not by ShownPlayer, so the window keeps delete-on-close; the pointer
    // turns null once Exit has deleted it.
    QPointer<TPlayerForm> second = new TPlayerForm(TenSeconds());
    second->show();
    ASSERT_TRUE(ReachesPosition(*first, 500));
    ASSERT_TRUE(ReachesPosition(*second, 500));

    QTest::mouseClick(first->PauseButton(), Qt::LeftButton);
    // Pausing the first window must not hold back the second, which is expected to move on another
    // 500 ms.
    const qint64 secondAt = second->Player()->position();
    EXPECT_TRUE(ReachesPosition(*second, secondAt + 500));
    EXPECT_EQ(first->Player()->playbackState(), QMediaPlayer::PausedState);

    QTest::mouseClick(second->ExitButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return second.isNull(); }, kDeadlineMs));
    // Closing and freeing the second window leaves the first one paused.
    EXPECT_EQ(first->Player()->playbackState(), QMediaPlayer::PausedState);
}

TEST_F(PlayerTest, ClosingStopsPlayback)
{
    auto w = ShownPlayer(TenSeconds());
    ASSERT_TRUE(ReachesPosition(*w, 1));
    // ShownPlayer turned delete-on-close off, so w can still be inspected after close.
    w->close();
    EXPECT_FALSE(w->GraphUp());
    EXPECT_EQ(w->Player()->playbackState(), QMediaPlayer::StoppedState);
}

// Bad input never crashes or asks anything: a file without anything
// playable leaves the window ready with Play; a file with sound or picture
// only plays what it has, with its time shown.
TEST_F(PlayerTest, BadInputLeavesTheWindowReady)
{
    const QString folder = ClipFolder();
    // Fifty copies of a line of text, which is not media whatever the extension says.
    ASSERT_TRUE(WriteTestFile(folder + "notes.avi", QByteArray("these are plain words, not a video\n").repeated(50)));
    const QByteArray whole = ReadTestFile(TenSeconds());
    // Keeps the first third of the ten-second clip's bytes; it must play, but its length is not
    // checked.
    ASSERT_TRUE(WriteTestFile(folder + "truncated.mkv", whole.left(whole.size() / 3)));
    struct Case {
        const char* name;
        QString file;
        bool plays;
        QString length; // total shown while playing
    };
    const Case cases[] = {
        {"not media", folder + "notes.avi", false, {}},
        {"missing", folder + "no such file.mp4", false, {}},
        {"truncated", folder + "truncated.mkv", true, {}},
        {"sound only", Clip("sound-only", {.Seconds = 3, .Video = false}), true, "00:00:03"},
        {"picture only", Clip("picture-only", {.Seconds = 3, .Audio = false}), true, "00:00:03"},
    };
    QStringList log;
    // Collects log lines, cleared for each case, so a failing file can be shown to log exactly one
    // reason.
    SetLogSink([&](const QString& line) { log << line; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        auto w = ShownPlayer(c.file);
        if (c.plays) {
            // Playable cases must get at least 300 ms in before the window settles.
            EXPECT_TRUE(ReachesPosition(*w, 300));
            if (!c.length.isEmpty()) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return w->TimeLabel()->text().endsWith(c.length); }, kDeadlineMs))
                    << w->TimeLabel()->text().toStdString();
            }
        }
        // Every case ends stopped: failures at once, playable files at their end.
        EXPECT_TRUE(SettlesStopped(*w));
        if (!c.plays) {
            EXPECT_EQ(log.size(), 1) << log.join('\n').toStdString(); // the reason, in the log
        }
        QTest::mouseClick(w->PlayButton(), Qt::LeftButton); // tries again, harmlessly
        // Either outcome counts: a bad file falls back to Play, a playable one starts over.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ShowsPlay(*w) || Playing(*w); }, kDeadlineMs));
    }
    // Detaches the sink before log, which it captures by reference, goes out of scope.
    SetLogSink({});
}

TEST_F(PlayerTest, TheToolWindowFactoryMakesAPlayerOnTheFileAtTheCentre)
{
    // Passed as the link the factory asks for.
    NoMainWindow link;
    std::unique_ptr<QWidget> made(OpenToolWindowFor(ToolWindow::Player, link, OneSecond()));
    auto* player = qobject_cast<TPlayerForm*>(made.get());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->FileName(), OneSecond());
    // The factory returns the window hidden, and playback waits until it is shown.
    EXPECT_FALSE(player->isVisible());
    EXPECT_FALSE(player->GraphUp()) << "plays once shown";
    const QRect screen = player->screen()->availableGeometry();
    // The window is centred in the available area of its screen.
    EXPECT_EQ(player->geometry().center(), screen.center());
}
