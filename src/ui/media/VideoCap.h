#pragma once
#include "core/media/CaptureCompressors.h"
#include "core/media/CaptureDevices.h"
#include "core/media/CaptureInputLines.h"
#include "core/media/CaptureRecorder.h"

#include <QDialog>
#include <QImage>
#include <QTimer>

#include <atomic>
#include <memory>

class MainWindowLink;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class TForm_VCS;
struct CaptureConversion;

// "Video And Audio Capture": records from a camera or the screen with
// sound into an AVI file, previews, takes snapshots and converts the
// recording afterwards. Runs modally; a conversion outlives it.
class TVideoCap : public QDialog {
    Q_OBJECT
public:
    explicit TVideoCap(MainWindowLink& main, QWidget* parent = nullptr);
    ~TVideoCap() override;

    QTabWidget* Pages() const { return pages_; }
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
    QPushButton* StartButton() const { return start_; }
    QPushButton* StopButton() const { return stop_; }
    QPushButton* ReplayButton() const { return replay_; }
    QPushButton* UploadButton() const { return upload_; }
    QPushButton* SnapShotButton() const { return snapShot_; }
    QPushButton* DeleteSnapShotButton() const { return deleteSnapShot_; }
    QLabel* TimeLabel() const { return timeLong_; }
    QLabel* SavePathLabel() const { return savePath_; }
    QLabel* SnapShotPreview() const { return snapShotImage_; }
    QString LastSnapShotFile() const { return lastSnapShot_; }
    QString RecordingFile() const { return recordingFile_; }
    bool Converting() const { return converting_; }

    void Start();
    void Stop();
    void TakeSnapShot();
    void DeleteSnapShot();
    void Replay();
    void Upload();
    // btnExit: stops first.
    void Exit();

signals:
    // A conversion after a recording has ended (finished or failed).
    void ConversionEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Clicks on the snapshot preview and the saved file's name.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildOptionsPage();
    QWidget* BuildCapturePage();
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
    void DeviceFailed();
    bool StartConversion();
    void ConversionFinished();
    void ChooseOutputFile();
    void ChooseSnapShotFolder();
    void BrowseSnapShot();
    void ShowSnapShot();
    // The file Replay and Upload act on, or empty after telling the user it is missing.
    QString RecordedFile();
    // Full size, or fitted into `fit` with its shape kept.
    QImage CurrentImage(QSize fit = {}) const;

    MainWindowLink& main_;
    QList<CaptureDevice> videoDeviceList_;
    QList<CaptureDevice> audioDeviceList_;
    QList<CaptureFormat> videoFormatList_;
    QList<CaptureFormat> audioFormatList_;
    QList<CaptureInputLine> inputLineList_;
    QList<CaptureCompressor> videoCompressors_;
    QList<CaptureCompressor> audioCompressors_;
    TForm_VCS* settings_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QComboBox* videoDevices_ = nullptr;
    QComboBox* videoFormats_ = nullptr;
    QComboBox* audioDevices_ = nullptr;
    QComboBox* audioFormats_ = nullptr;
    QComboBox* inputLines_ = nullptr;
    QComboBox* videoCodes_ = nullptr;
    QComboBox* audioCodes_ = nullptr;
    QComboBox* fileExt_ = nullptr;
    QCheckBox* convert_ = nullptr;
    QPushButton* settingsButton_ = nullptr;
    QLineEdit* outputFile_ = nullptr;
    QPushButton* outputBrowse_ = nullptr;
    QLineEdit* snapShotPath_ = nullptr;
    QPushButton* snapShotBrowse_ = nullptr;
    QStackedWidget* videoPanel_ = nullptr;
    QLabel* videoWindow_ = nullptr;
    QLabel* videoImg_ = nullptr;
    QProgressBar* gauge_ = nullptr;
    QLabel* procMsg_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* replay_ = nullptr;
    QPushButton* upload_ = nullptr;
    QPushButton* snapShot_ = nullptr;
    QCheckBox* onlySnapShot_ = nullptr;
    QLabel* snapShotImage_ = nullptr;
    QPushButton* deleteSnapShot_ = nullptr;
    QPushButton* gotoDir_ = nullptr;
    QLabel* timeLong_ = nullptr;
    QLabel* savePath_ = nullptr;
    QTimer timer_;
    QString recordingFile_;
    QString finalOutputFile_;
    QString lastSnapShot_;
    bool converting_ = false;
    std::atomic<bool> previewPending_{false};
    CaptureRecorder recorder_;
};

// "Show Picture": a still picture at full size, captioned with its file.
class TForm_ShowPicture : public QDialog {
    Q_OBJECT
public:
    explicit TForm_ShowPicture(const QString& file, QWidget* parent = nullptr);
};
