#pragma once
#include <QTimer>
#include <QWidget>

class QAudioOutput;
class QLabel;
class QMediaPlayer;
class QSlider;
class QVideoWidget;
class TImageEx;
class WindowSkin;

// The player window, "Video Player": plays one video or audio file at a
// time with its own engine, with open, Play/Pause, Stop, a seek bar, the
// elapsed and total time, volume and full screen. Every window is
// independent; it deletes itself when closed. UI thread only.
//
// "Graph up" means a file is loaded in the engine (playing or paused);
// after Stop, the end of the file or a failure the engine is empty again
// and Play opens the current file anew from the start.
class TPlayerForm : public QWidget {
    Q_OBJECT
public:
    // fileName: played as soon as the window is first shown (empty: none).
    explicit TPlayerForm(const QString& fileName = {}, QWidget* parent = nullptr);
    ~TPlayerForm() override;

    QString FileName() const { return fileName_; }
    // Makes file the current file and plays it from the start.
    void OpenAndPlay(const QString& file);
    bool GraphUp() const { return graphUp_; }

    // The controls, for tests.
    TImageEx* OpenButton() const { return openFile_; }
    TImageEx* PlayButton() const { return continue_; }
    TImageEx* PauseButton() const { return pause_; }
    TImageEx* StopButton() const { return stop_; }
    TImageEx* ExitButton() const { return exit_; }
    QLabel* TimeLabel() const { return timeLong_; }
    QLabel* FileNameLabel() const { return fileNameLabel_; }
    QSlider* SoundLevel() const { return soundLevel_; }
    QSlider* SeekBar() const { return seekBar_; }
    QVideoWidget* Video() const { return video_; }
    QMediaPlayer* Player() const { return player_; }
    QAudioOutput* Audio() const { return audio_; }

    // The buttons' actions.
    void ChooseAndPlay();
    void Continue();
    void Pause();
    void Stop();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void PlaceControls();
    void ConnectEngine();
    void OpenAndPlayCurrent();
    void TakeGraphDown();
    void ShowPlaying(bool playing);
    void ShowPosition();
    void ShowFileName();
    void AtEndOfFile();
    void Failed(const QString& reason);

    QString fileName_;
    bool graphUp_ = false;
    bool shown_ = false;

    WindowSkin* skin_ = nullptr;
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* audio_ = nullptr;
    QVideoWidget* video_ = nullptr;
    TImageEx* titleFill_ = nullptr;
    TImageEx* leftFrame_ = nullptr;
    TImageEx* rightFrame_ = nullptr;
    TImageEx* bar_ = nullptr;
    TImageEx* exit_ = nullptr;
    TImageEx* openFile_ = nullptr;
    TImageEx* continue_ = nullptr;
    TImageEx* pause_ = nullptr;
    TImageEx* stop_ = nullptr;
    QLabel* timeLong_ = nullptr;
    QLabel* fileNameLabel_ = nullptr;
    QSlider* soundLevel_ = nullptr;
    QSlider* seekBar_ = nullptr;
    QWidget* sizeGrip_ = nullptr;

    QTimer positionTimer_;
    QTimer fileNameTimer_;
    QTimer endTimer_;
};
