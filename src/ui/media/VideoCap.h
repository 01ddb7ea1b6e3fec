#pragma once
#include "core/media/CaptureCompressors.h"
#include "core/media/CaptureDevices.h"
#include "core/media/CaptureInputLines.h"
#include "core/media/CaptureRecorder.h"
#include "ui/app/ScreenSaverBlock.h"

#include <QDialog>
#include <QImage>
#include <QTimer>

#include <atomic>
#include <memory>

class CapturePreview;
class MainWindowLink;
class PageTabs;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class TForm_VCS;
class TImageEx;
class TextLink;
class WindowSkin;
struct CaptureConversion;

// "Video And Audio Capture": records from a camera or the screen with
// sound into an AVI file, previews, takes snapshots and converts the
// recording afterwards. A skinned window run modally; a conversion
// outlives it. The screen saver is held off while the preview runs.
class TVideoCap : public QDialog {
    Q_OBJECT
public:
    explicit TVideoCap(MainWindowLink& main, QWidget* parent = nullptr);
    ~TVideoCap() override;

    // Page 0 "Capture", page 1 "Capture Options".
    PageTabs* Pages() const { return tabs_; }
    QComboBox* VideoCapFilters() const { return videoDevices_; }
    QComboBox* VideoFormats() const { return videoFormats_; }
    QComboBox* AudioCapFilters() const { return audioDevices_; }
    QComboBox* AudioFormats() const { return audioFormats_; }
    QComboBox* InputLines() const { return inputLines_; }
    QComboBox* VideoCodes() const { return videoCodes_; }
    QComboBox* AudioCodes() const { return audioCodes_; }
    QComboBox* FileExt() const { return fileExt_; }
    QCheckBox* ConvertVideo() const { return convert_; }
    QCheckBox* OnlySnapShot() const { return onlySnapShot_; }
    QLineEdit* OutputFileName() const { return outputFile_; }
    QLineEdit* SnapShotPath() const { return snapShotPath_; }
    TImageEx* StartButton() const { return start_; }
    TImageEx* StopButton() const { return stop_; }
    TImageEx* ReplayButton() const { return replay_; }
    TImageEx* UploadButton() const { return upload_; }
    TImageEx* SnapShotButton() const { return snapShot_; }
    TImageEx* DeleteSnapShotButton() const { return deleteSnapShot_; }
    TImageEx* SettingsButton() const { return settingsButton_; }
    TImageEx* ExitButton() const { return exit_; }
    QLabel* TimeLabel() const { return timeLong_; }
    TextLink* SavePathLabel() const { return savePath_; }
    // Opens the last snapshot; a plain picture while there is none.
    TImageEx* SnapShotPreview() const { return snapShotImage_; }
    // Opens the product page until the first recording's last picture replaces it.
    TImageEx* VideoImg() const { return videoImg_; }
    CapturePreview* VideoWindow() const { return videoWindow_; }
    // The preview over the whole screen; null when not in full screen.
    CapturePreview* FullScreenPreview() const { return fullScreen_; }
    QString LastSnapShotFile() const { return lastSnapShot_; }
    QString RecordingFile() const { return recordingFile_; }
    bool Converting() const { return converting_; }

    void Start();
    void Stop();
    void TakeSnapShot();
    void DeleteSnapShot();
    void Replay();
    void Upload();
    // Double click on the preview; in full screen also any key.
    void ToggleFullScreen();

signals:
    // A conversion after a recording has ended (finished or failed).
    void ConversionEnded();

public slots:
    // Every way of closing (btnExit, the close request, Escape) stops first.
    void done(int result) override;

private:
    void BuildCapturePage(QWidget* page);
    void BuildPictureBox(QWidget* page);
    void BuildOptionsPage(QWidget* page);
    void FillLists();
    void VideoDeviceChanged();
    void AudioDeviceChanged();
    void ListInputLines();
    void SelectInputLine();
    void ListFormats(const QComboBox* devices, const QList<CaptureDevice>& deviceList, QComboBox* formats,
                     QList<CaptureFormat>& formatList);
    void FileExtChanged();
    void ConvertToggled();
    void SetOutputExtension(const QString& ext);
    QString ChosenExt() const;
    void SetRunning(bool running);
    void ReturnToIdle(bool showSavePath);
    void ShowPreview();
    void ShowTime();
    void LeaveFullScreen();
    void DeviceFailed();
    bool StartConversion();
    void ConversionFinished();
    void ChooseOutputFile();
    void ChooseSnapShotFolder();
    void BrowseSnapShot();
    void ShowSnapShot();
    void VideoImgClicked();
    void ShowSavedFile();
    // The application's message box over the dimmed window.
    int Message(int kind, const QString& text, int buttons);
    // The file Replay and Upload act on, or empty after telling the user it is missing.
    QString RecordedFile();
    // Full size, or fitted into `fit` with its shape kept.
    QImage CurrentImage(QSize fit = {}) const;

    MainWindowLink& main_;
    WindowSkin* skin_ = nullptr;
    QList<CaptureDevice> videoDeviceList_;
    QList<CaptureDevice> audioDeviceList_;
    QList<CaptureFormat> videoFormatList_;
    QList<CaptureFormat> audioFormatList_;
    QList<CaptureInputLine> inputLineList_;
    QList<CaptureCompressor> videoCompressors_;
    QList<CaptureCompressor> audioCompressors_;
    TForm_VCS* settings_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    PageTabs* tabs_ = nullptr;
    TImageEx* exit_ = nullptr;
    QComboBox* videoDevices_ = nullptr;
    QComboBox* videoFormats_ = nullptr;
    QComboBox* audioDevices_ = nullptr;
    QComboBox* audioFormats_ = nullptr;
    QComboBox* inputLines_ = nullptr;
    QComboBox* videoCodes_ = nullptr;
    QComboBox* audioCodes_ = nullptr;
    QComboBox* fileExt_ = nullptr;
    QCheckBox* convert_ = nullptr;
    TImageEx* settingsButton_ = nullptr;
    QLineEdit* outputFile_ = nullptr;
    QPushButton* outputBrowse_ = nullptr;
    QLineEdit* snapShotPath_ = nullptr;
    QPushButton* snapShotBrowse_ = nullptr;
    QStackedWidget* videoPanel_ = nullptr;
    CapturePreview* videoWindow_ = nullptr;
    CapturePreview* fullScreen_ = nullptr;
    TImageEx* videoImg_ = nullptr;
    bool videoImgIsLink_ = true;
    QProgressBar* gauge_ = nullptr;
    QLabel* procMsg_ = nullptr;
    TImageEx* start_ = nullptr;
    TImageEx* stop_ = nullptr;
    TImageEx* replay_ = nullptr;
    TImageEx* upload_ = nullptr;
    TImageEx* snapShot_ = nullptr;
    QCheckBox* onlySnapShot_ = nullptr;
    TImageEx* snapShotImage_ = nullptr;
    TImageEx* deleteSnapShot_ = nullptr;
    TImageEx* gotoDir_ = nullptr;
    QLabel* timeLong_ = nullptr;
    TextLink* savePath_ = nullptr;
    QTimer timer_;
    ScreenSaverBlock screenSaver_{QStringLiteral("Video capture preview")};
    QString recordingFile_;
    QString finalOutputFile_;
    QString lastSnapShot_;
    bool converting_ = false;
    std::atomic<bool> previewPending_{false};
    CaptureRecorder recorder_;
};

// "Show Picture": a still picture at full size (smaller, whole, when it
// does not fit the screen), captioned with its file; dragging the picture
// moves the window.
class TForm_ShowPicture : public QDialog {
    Q_OBJECT
public:
    explicit TForm_ShowPicture(const QString& file, QWidget* parent = nullptr);

    QLabel* Picture() const { return picture_; }

private:
    QLabel* picture_ = nullptr;
};
