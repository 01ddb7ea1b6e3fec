#pragma once
// Player windows on the real engine, with clips made once per test program.
#include "support/MediaClips.h"
#include "ui/app/ImageEx.h"
#include "ui/media/MediaPlayback.h"
#include "ui/media/PlayerForm.h"

#include <QLabel>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class PlayerTest : public ::testing::Test {
protected:
    static constexpr int kDeadlineMs = 15000;

    static void SetUpTestSuite()
    {
        SetUpMediaPlayback();
        clips_ = std::make_unique<QTemporaryDir>();
    }
    static void TearDownTestSuite() { clips_.reset(); }

    // A clip of the shape, made on first use and kept for the program's run.
    static QString Clip(const QString& name, const ClipShape& shape)
    {
        const QString path = clips_->filePath(name + ".mkv");
        if (!QFileInfo::exists(path)) {
            EXPECT_TRUE(MakeTestClip(path, shape)) << name.toStdString();
        }
        return path;
    }
    // Ten seconds of picture and sound.
    static QString TenSeconds() { return Clip("ten-seconds", {.Seconds = 10}); }
    static QString OneSecond() { return Clip("one-second", {.Seconds = 1}); }
    static QString ClipFolder() { return clips_->path() + "/"; }

    // A shown player window on file (empty: an empty one).
    static std::unique_ptr<TPlayerForm> ShownPlayer(const QString& file = {})
    {
        auto player = std::make_unique<TPlayerForm>(file);
        player->setAttribute(Qt::WA_DeleteOnClose, false);
        player->show();
        return player;
    }

    static bool ShowsPlay(const TPlayerForm& w) { return !w.PlayButton()->isHidden() && w.PauseButton()->isHidden(); }
    static bool ShowsPause(const TPlayerForm& w) { return w.PlayButton()->isHidden() && !w.PauseButton()->isHidden(); }
    static bool Playing(const TPlayerForm& w)
    {
        return w.Player()->playbackState() == QMediaPlayer::PlayingState && w.Player()->position() > 0;
    }
    // Waits until the window's engine plays at or past the position (ms).
    static bool ReachesPosition(const TPlayerForm& w, qint64 position)
    {
        return QTest::qWaitFor([&] { return Playing(w) && w.Player()->position() >= position; }, kDeadlineMs);
    }
    // Waits until playback ended or failed: engine empty, Play shown.
    static bool SettlesStopped(const TPlayerForm& w)
    {
        return QTest::qWaitFor([&] { return !w.GraphUp() && ShowsPlay(w); }, kDeadlineMs);
    }

private:
    static inline std::unique_ptr<QTemporaryDir> clips_;
};
