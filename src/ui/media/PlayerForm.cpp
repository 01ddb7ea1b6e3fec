/*
 * Builds a skinned player window, places its controls by hand on every resize, and drives a
 * QMediaPlayer that sends its picture to a QVideoWidget and its sound to a QAudioOutput. graphUp_
 * is set just before a file is handed to the engine and cleared before the engine is emptied, and
 * the error, end-of-media and seek handlers act only while it is set. Three timers work beside the
 * engine: the time label refreshes every 500 ms, the file name hides after 5 s, and the end of a
 * file tears the engine down 200 ms later.
 */
#include "ui/media/PlayerForm.h"

#include "core/app/Log.h"
#include "core/media/PlayTime.h"
#include "ui/app/FileChooser.h"
#include "ui/app/ImageEx.h"
#include "ui/app/WindowSkin.h"

#include <QAudioOutput>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMediaPlayer>
#include <QSizeGrip>
#include <QSlider>
#include <QUrl>
#include <QVideoWidget>

namespace {
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kTitleHeight = 26;
constexpr int kTitleCaptionWidth = 220;
constexpr int kFrameWidth = 6;
constexpr int kBarHeight = 58;
constexpr int kButtonRowY = 24; // within the bar
constexpr QSize kButtonSize(40, 28);
constexpr int kVolumeSteps = 10000;
constexpr int kStartVolume = 3000;
} // namespace

// The skin must exist before BuildControls, which makes its parts through it. BuildControls must
// come before ConnectEngine, which wires the video, slider and seek bar it made.
TPlayerForm::TPlayerForm(const QString& fileName, QWidget* parent) : QWidget(parent, Qt::Window), fileName_(fileName)
{
    setWindowTitle("Video Player");
    setAttribute(Qt::WA_DeleteOnClose);
    skin_ = new WindowSkin(this, 16, 2);
    setMinimumSize(600, 450);
    resize(kWidth, kHeight);
    BuildControls();
    ConnectEngine();
    PlaceControls();
    skin_->CentreOnScreen();

    positionTimer_.setInterval(500);
    fileNameTimer_.setInterval(5000);
    fileNameTimer_.setSingleShot(true);
    endTimer_.setInterval(200);
    endTimer_.setSingleShot(true);
    connect(&positionTimer_, &QTimer::timeout, this, &TPlayerForm::ShowPosition);
    connect(&fileNameTimer_, &QTimer::timeout, fileNameLabel_, &QWidget::hide);
    // Deferred end-of-file teardown: it drops full screen first, so the window is left in its
    // normal state, then empties the engine.
    connect(&endTimer_, &QTimer::timeout, this, [this] {
        if (video_->isFullScreen())
            video_->setFullScreen(false);
        Stop();
    });
}

TPlayerForm::~TPlayerForm()
{
    // The engine goes first, so it never calls back into half-destroyed
    // controls nor outlives its video output.
    player_->disconnect(this);
    TakeGraphDown();
    // Deleted here in the body, while the video widget and the other children still exist.
    // QObject's own cleanup of children runs only after this body, and a deleted child leaves its
    // parent's list, so it is not deleted twice.
    delete player_;
}

void TPlayerForm::BuildControls()
{
    skin_->AddPicture(this, "PlayerTitle", {0, 0, kTitleCaptionWidth, kTitleHeight}, true);
    titleFill_ = skin_->AddPicture(this, "PlayerTitleFill", {}, true);
    leftFrame_ = skin_->AddPicture(this, "PlayerFrame", {}, true);
    rightFrame_ = skin_->AddPicture(this, "PlayerFrame", {}, true);
    bar_ = skin_->AddPicture(this, "PlayerBar", {}, true);
    exit_ = skin_->AddButton(this, "btnClose", {});
    // The object name differs from the skin name passed to AddButton.
    exit_->setObjectName("btnExit");

    video_ = new QVideoWidget(this);
    video_->setAspectRatioMode(Qt::KeepAspectRatio);
    video_->setFocusPolicy(Qt::StrongFocus); // keys reach it in full screen
    // eventFilter handles double clicks and keys for the video.
    video_->installEventFilter(this);

    const auto button = [this](const QString& name, const QString& hint) {
        TImageEx* b = skin_->AddButton(this, name, {});
        b->setToolTip(hint);
        return b;
    };
    openFile_ = button("ImageEx_OpenFile", "Play");
    continue_ = button("Video_Continue", "Play");
    pause_ = button("Button_PasuePlay", "Pause");
    stop_ = button("Button_VideoStop", "Stop");
    // Play and Pause share one spot (see PlaceControls); ShowPlaying shows one of them at a time.
    pause_->hide();

    timeLong_ = new QLabel("00:00:00 / 00:00:00", this);
    timeLong_->setObjectName("Label_TimeLong");
    timeLong_->setStyleSheet("QLabel { color: white; font-weight: bold; background: transparent; }");

    soundLevel_ = new QSlider(Qt::Horizontal, this);
    soundLevel_->setObjectName("SoundLevel");
    soundLevel_->setAccessibleName("Volume");
    soundLevel_->setRange(0, kVolumeSteps);
    soundLevel_->setTickInterval(1000);
    soundLevel_->setTickPosition(QSlider::TicksBelow);
    soundLevel_->setPageStep(1000);
    // This value is set before ConnectEngine links the slider to the audio output, so it never
    // reaches the engine through valueChanged; OpenAndPlayCurrent applies it instead. The start
    // value 3000 gives volume 0.3.
    soundLevel_->setValue(kStartVolume);

    seekBar_ = new QSlider(Qt::Horizontal, this);
    seekBar_->setObjectName("SeekBar");
    seekBar_->setAccessibleName("Position");
    // The range is empty until durationChanged gives the length in milliseconds.
    seekBar_->setRange(0, 0);
    seekBar_->setPageStep(10000); // a click on the track moves 10 s

    // A native child, so it stays above the video's own native window.
    fileNameLabel_ = new QLabel(this);
    fileNameLabel_->setObjectName("StaticText_FileName");
    fileNameLabel_->setAttribute(Qt::WA_NativeWindow);
    fileNameLabel_->setStyleSheet("QLabel { color: #00ff00; background: black; font-weight: bold; padding: 1px 4px; }");
    fileNameLabel_->hide();

    sizeGrip_ = new QSizeGrip(this);

    connect(exit_, &TImageEx::Clicked, this, &QWidget::close);
    connect(openFile_, &TImageEx::Clicked, this, &TPlayerForm::ChooseAndPlay);
    connect(continue_, &TImageEx::Clicked, this, &TPlayerForm::Continue);
    connect(pause_, &TImageEx::Clicked, this, &TPlayerForm::Pause);
    connect(stop_, &TImageEx::Clicked, this, &TPlayerForm::Stop);
}

// At 640x480 the video area is 396 px high (480 - 26 - 58). The bar starts at y 422, the button
// row at y 446, the video is 628 px wide, and the volume slider starts at x 450.
void TPlayerForm::PlaceControls()
{
    const int w = width();
    const int h = height();
    const int videoHeight = h - kTitleHeight - kBarHeight;
    const int barY = h - kBarHeight;
    titleFill_->setGeometry(kTitleCaptionWidth, 0, w - kTitleCaptionWidth, kTitleHeight);
    exit_->setGeometry(w - 20, 7, 13, 12);
    leftFrame_->setGeometry(0, kTitleHeight, kFrameWidth, videoHeight);
    rightFrame_->setGeometry(w - kFrameWidth, kTitleHeight, kFrameWidth, videoHeight);
    video_->setGeometry(kFrameWidth, kTitleHeight, w - 2 * kFrameWidth, videoHeight);
    bar_->setGeometry(0, barY, w, kBarHeight);
    seekBar_->setGeometry(10, barY + 3, w - 20, 18);

    const int rowY = barY + kButtonRowY;
    openFile_->setGeometry({{10, rowY}, kButtonSize});
    continue_->setGeometry({{56, rowY}, kButtonSize});
    pause_->setGeometry({{56, rowY}, kButtonSize});
    stop_->setGeometry({{102, rowY}, kButtonSize});
    timeLong_->setGeometry(156, rowY, 170, kButtonSize.height());
    soundLevel_->setGeometry(w - 190, rowY, 160, kButtonSize.height());
    sizeGrip_->setGeometry(w - 16, h - 16, 16, 16);

    // The label is resized to its current text first, so it sits 8 px above the bottom left corner
    // of the video.
    fileNameLabel_->adjustSize();
    fileNameLabel_->move(kFrameWidth + 8, kTitleHeight + videoHeight - fileNameLabel_->height() - 8);
}

void TPlayerForm::ConnectEngine()
{
    player_ = new QMediaPlayer(this);
    audio_ = new QAudioOutput(this);
    player_->setAudioOutput(audio_);
    player_->setVideoOutput(video_);
    connect(soundLevel_, &QSlider::valueChanged, audio_,
            [this](int level) { audio_->setVolume(float(level) / kVolumeSteps); });

    connect(player_, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& reason) { Failed(reason); });
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        // An end reported after the engine was emptied is ignored.
        if (status == QMediaPlayer::EndOfMedia && graphUp_)
            AtEndOfFile();
    });

    // The seek bar follows the position unless the user holds it; dragging
    // or clicking it seeks.
    connect(player_, &QMediaPlayer::durationChanged, seekBar_,
            [this](qint64 length) { seekBar_->setRange(0, int(std::min<qint64>(length, INT_MAX))); });
    connect(player_, &QMediaPlayer::positionChanged, seekBar_, [this](qint64 position) {
        // Skipped while the handle is held, so the playback position does not snap the handle back
        // during a drag.
        if (!seekBar_->isSliderDown())
            seekBar_->setValue(int(std::min<qint64>(position, INT_MAX)));
    });
    connect(seekBar_, &QSlider::sliderMoved, player_, [this](int position) {
        if (graphUp_)
            player_->setPosition(position);
    });
    connect(seekBar_, &QSlider::actionTriggered, player_, [this](int action) {
        // Covers clicks on the track and key steps; when this signal fires, sliderPosition already
        // holds the new position. Drags are left to the sliderMoved handler above.
        if (graphUp_ && action != QAbstractSlider::SliderMove)
            player_->setPosition(seekBar_->sliderPosition());
    });
}

void TPlayerForm::OpenAndPlay(const QString& file)
{
    fileName_ = file;
    OpenAndPlayCurrent();
}

void TPlayerForm::OpenAndPlayCurrent()
{
    // Empties the engine first, so every open starts from the beginning of the file.
    TakeGraphDown();
    // Needed because the slider's start value never passed through the valueChanged connection.
    audio_->setVolume(float(soundLevel_->value()) / kVolumeSteps);
    // Set before setSource, because an error emitted at once from inside setSource reaches Failed,
    // which acts only while graphUp_ is set, and clears it.
    graphUp_ = true;
    player_->setSource(QUrl::fromLocalFile(fileName_));
    if (!graphUp_) // refused at once
        return;
    player_->play();
    ShowPlaying(true);
    ShowFileName();
}

void TPlayerForm::TakeGraphDown()
{
    // Cleared first, so any error or status signal raised by stop() or the empty source is ignored
    // by the handlers.
    graphUp_ = false;
    player_->stop();
    player_->setSource(QUrl());
    // The time label keeps its last text; ShowPosition stops updating it.
    seekBar_->setRange(0, 0);
}

void TPlayerForm::ShowPlaying(bool playing)
{
    continue_->setVisible(!playing);
    pause_->setVisible(playing);
}

void TPlayerForm::ShowFileName()
{
    // Shows only the name, without its folder.
    fileNameLabel_->setText(QFileInfo(fileName_).fileName());
    // The new text changes the label's size, so its position is worked out again.
    PlaceControls();
    fileNameLabel_->show();
    // Keeps the label above the video's own window.
    fileNameLabel_->raise();
    // Restarts the 5 s before hiding, even if the label was already showing.
    fileNameTimer_.start();
}

void TPlayerForm::ShowPosition()
{
    if (graphUp_)
        timeLong_->setText(FormatPlayTime(player_->position(), player_->duration()));
}

void TPlayerForm::ChooseAndPlay()
{
    // Only the first chosen file is played.
    const QStringList chosen = skin_->WhileDimmed([this] { return ChooseFilesToOpen(this, QString(), false); });
    if (!chosen.isEmpty())
        OpenAndPlay(chosen.first());
}

void TPlayerForm::Continue()
{
    // If playing: nothing. If paused: resume. If the engine is empty but there is a current file:
    // reopen it from the start. With no file, nothing happens.
    if (graphUp_) {
        if (player_->playbackState() == QMediaPlayer::PlayingState)
            return;
        player_->play();
        ShowPlaying(true);
    } else if (!fileName_.isEmpty()) {
        OpenAndPlayCurrent();
    }
}

void TPlayerForm::Pause()
{
    // Unlike Stop, this does not check graphUp_.
    player_->pause();
    ShowPlaying(false);
}

void TPlayerForm::Stop()
{
    if (!graphUp_)
        return;
    TakeGraphDown();
    ShowPlaying(false);
}

void TPlayerForm::AtEndOfFile()
{
    ShowPlaying(false);
    // Only the buttons change now; the engine is emptied when endTimer_ fires.
    endTimer_.start();
}

void TPlayerForm::Failed(const QString& reason)
{
    // Errors while the engine is empty are ignored, including those raised by emptying it.
    if (!graphUp_)
        return;
    // No message box: the window just stays ready with Play; the log says why.
    AddLogLine(QString("Cannot play %1: %2").arg(fileName_, reason));
    if (video_->isFullScreen())
        video_->setFullScreen(false);
    TakeGraphDown();
    ShowPlaying(false);
}

void TPlayerForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show starts the timer and plays the constructor's file; later shows, for
    // example after a restore, do nothing more.
    if (shown_)
        return;
    shown_ = true;
    positionTimer_.start();
    if (!fileName_.isEmpty())
        OpenAndPlayCurrent();
}

void TPlayerForm::closeEvent(QCloseEvent* event)
{
    // Cancels a pending end-of-file teardown, so it cannot run after the window closes and deletes
    // itself.
    endTimer_.stop();
    Stop();
    event->accept();
}

void TPlayerForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceControls();
}

bool TPlayerForm::eventFilter(QObject* watched, QEvent* event)
{
    // Events of any other watched object go to the normal filter.
    if (watched != video_)
        return QWidget::eventFilter(watched, event);
    // Double clicks toggle full screen only while a file is loaded.
    if (event->type() == QEvent::MouseButtonDblClick && graphUp_) {
        video_->setFullScreen(!video_->isFullScreen());
        return true;
    }
    // Any key leaves full screen and is consumed; outside full screen keys go on to the video.
    if (event->type() == QEvent::KeyPress && video_->isFullScreen()) {
        video_->setFullScreen(false);
        return true;
    }
    return false;
}
