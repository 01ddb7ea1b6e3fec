// The capture window's actions: start, stop, snapshots, replay and the
// conversion after a recording.
#include "ui/media/VideoCap.h"

#include "core/app/DataFolder.h"
#include "core/app/Log.h"
#include "core/app/Settings.h"
#include "core/convert/OutputFormats.h"
#include "core/media/PlayTime.h"
#include "core/tasks/ConversionStep.h"
#include "core/upload/UploadParameter.h"
#include "ui/app/BrowseForFolder.h"
#include "ui/app/FileChooser.h"
#include "ui/app/MessageBox.h"
#include "ui/app/ShellActions.h"
#include "ui/convert/ConversionSettingsDialog.h"
#include "ui/tasks/MainWindowLink.h"
#include "ui/upload/UploadDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

// A conversion after a recording: lives until its job ends, also when the
// window is gone, and then deletes the temporary recording.
struct CaptureConversion {
    std::unique_ptr<TvdwTaskItem> Task;
    QString TemporaryFile;
};

namespace {
QString TimeStamp() { return QDateTime::currentDateTime().toString("hhmmsszzz"); }

QString FolderOf(const QString& file)
{
    const QString name = QFileInfo(file).fileName();
    return file.left(file.size() - name.size());
}
} // namespace

void TVideoCap::Start()
{
    if (videoDevices_->currentIndex() < 0) {
        ShowPlatformMessage(this, mtWarning, "Please specify a video capture device within the Capture Options.", mbOK);
        return;
    }
    const bool onlySnapShot = onlySnapShot_->isChecked();
    const QString output = outputFile_->text();
    if (!onlySnapShot) {
        if (QFileInfo::exists(output)) {
            if (ShowPlatformMessage(this, mtConfirmation, output + "\rFile Exists\rOverload It?", mbYes | mbCancel) != mrYes)
                return;
            if (!QFile::remove(output)) {
                ShowPlatformMessage(this, mtInformation, "File \"" + output + "\" can't overload!", mbOK);
                return;
            }
        }
        if (output.trimmed().isEmpty()) {
            ShowPlatformMessage(this, mtInformation, "Output File Name ?", mbOK);
            return;
        }
    }
    recordingFile_.clear();
    finalOutputFile_.clear();
    CaptureSettings settings;
    settings.Video = videoDeviceList_[videoDevices_->currentIndex()];
    if (videoFormats_->currentIndex() >= 0)
        settings.VideoFormat = videoFormatList_[videoFormats_->currentIndex()];
    if (!onlySnapShot) {
        if (audioDevices_->currentIndex() >= 0) {
            settings.Audio = audioDeviceList_[audioDevices_->currentIndex()];
            if (audioFormats_->currentIndex() >= 0)
                settings.AudioFormat = audioFormatList_[audioFormats_->currentIndex()];
            SelectInputLine();
        }
        if (convert_->isChecked()) {
            recordingFile_ = ProgramFolder() + "Temp/Capture-" + TimeStamp() + ".avi";
            finalOutputFile_ = output;
        } else {
            recordingFile_ = output;
        }
        settings.OutputFile = recordingFile_;
        settings.VideoEncoder = videoCompressors_.value(videoCodes_->currentIndex()).Encoder;
        settings.AudioEncoder = audioCompressors_.value(audioCodes_->currentIndex()).Encoder;
    }
    QString error;
    if (!recorder_.Start(settings, &error)) {
        AddLogLine("Capture: " + error);
        ShowPlatformMessage(this, mtError, error, mbOK);
        return;
    }
    videoWindow_->clear();
    videoPanel_->setCurrentWidget(videoWindow_);
    timeLong_->setText("00:00:00");
    timer_.start();
    SetRunning(true);
    WriteCapturePath(FolderOf(output));
    WriteSnapShotPath(snapShotPath_->text());
    savePath_->clear();
    savePath_->hide();
}

void TVideoCap::SetRunning(bool running)
{
    start_->setEnabled(!running);
    replay_->setEnabled(!running);
    upload_->setEnabled(!running);
    stop_->setEnabled(running);
    snapShot_->setEnabled(running);
    for (QWidget* w : std::initializer_list<QWidget*>{videoDevices_, videoFormats_, audioDevices_, audioFormats_,
                                                      inputLines_, videoCodes_, audioCodes_, outputFile_,
                                                      outputBrowse_, snapShotBrowse_, convert_, onlySnapShot_})
        w->setEnabled(!running);
    fileExt_->setEnabled(!running && convert_->isChecked());
    settingsButton_->setEnabled(!running && convert_->isChecked());
}

void TVideoCap::Stop()
{
    const QImage last = CurrentImage(videoImg_->size());
    if (!last.isNull())
        videoImg_->setPixmap(QPixmap::fromImage(last));
    videoPanel_->setCurrentIndex(0);
    timer_.stop();
    QString error;
    if (!recorder_.Stop(&error))
        AddLogLine("Capture: " + error);
    stop_->setEnabled(false);
    snapShot_->setEnabled(false);
    if (onlySnapShot_->isChecked() || !convert_->isChecked()) {
        ReturnToIdle(!onlySnapShot_->isChecked());
        return;
    }
    start_->setEnabled(false);
    if (!StartConversion()) {
        ShowPlatformMessage(this, mtError, "Convert Failed!", mbOK);
        ReturnToIdle(false);
    }
}

void TVideoCap::ReturnToIdle(bool showSavePath)
{
    converting_ = false;
    SetRunning(false);
    stop_->setEnabled(false);
    snapShot_->setEnabled(false);
    if (showSavePath) {
        savePath_->setText(outputFile_->text());
        savePath_->show();
    }
}

bool TVideoCap::StartConversion()
{
    auto conversion = std::make_shared<CaptureConversion>();
    conversion->TemporaryFile = recordingFile_;
    conversion->Task = NewTask();
    TvdwTaskItem& task = *conversion->Task;
    task.Kind = tkConvert;
    task.Source = recordingFile_;
    task.FileSize = QFileInfo(recordingFile_).size();
    task.DownloadExt = ".avi";
    task.TargetExt = ChosenExt();
    task.ConvertFile = finalOutputFile_;
    task.OutputOptions = settings_->ReadOptions();
    task.OutputOptions.FileName = task.ConvertFile;
    task.OutputOptions.FileExt = task.TargetExt;
    if (task.TargetExt.compare(".gif", Qt::CaseInsensitive) == 0)
        task.OutputOptions.ExtOptions += "\r\npix_fmt=rgb24";

    // The handlers run on the job's thread; the window hears of them on the
    // UI thread, if it is still there.
    QPointer<TVideoCap> window(this);
    ConverterHandlers handlers;
    handlers.OnLog = [](int job, int level, const QString& text) {
        const QString line = QString("  #%1.%2: %3").arg(job).arg(level).arg(text);
        QMetaObject::invokeMethod(qApp, [line] { AddLogLine(line); }, Qt::QueuedConnection);
    };
    handlers.OnProgress = [window](int, const ConvertProgress& progress) {
        if (progress.TotalDurationMs <= 0)
            return;
        const int percent = int(progress.OutputDurationMs * 100 / progress.TotalDurationMs);
        QMetaObject::invokeMethod(qApp, [window, percent] {
            if (window)
                window->gauge_->setValue(percent);
        }, Qt::QueuedConnection);
    };
    // Holding the conversion here keeps it alive past the window; letting go
    // of the converter from its own job-end notification is safe.
    handlers.OnJobEnd = [conversion, window](int job, bool finished, bool, const QString& message) {
        if (job != 0)
            return;
        QMetaObject::invokeMethod(qApp, [conversion, window, finished, message] {
            // Without a converted file the recording is all the user has.
            if (finished)
                QFile::remove(conversion->TemporaryFile);
            else
                AddLogLine("Capture: the conversion failed (" + message + "); the recording stays in \"" +
                           conversion->TemporaryFile + "\"");
            conversion->Task->Converter.reset();
            if (window)
                window->ConversionFinished();
        }, Qt::QueuedConnection);
    };
    if (!StartConversionOnly(task, handlers))
        return false;
    converting_ = true;
    procMsg_->show();
    gauge_->setValue(0);
    gauge_->show();
    return true;
}

void TVideoCap::ConversionFinished()
{
    gauge_->hide();
    procMsg_->hide();
    ReturnToIdle(true);
    update();
    emit ConversionEnded();
}

void TVideoCap::ShowPreview()
{
    previewPending_ = false;
    if (videoPanel_->currentWidget() != videoWindow_)
        return;
    // Letter-boxed: the picture keeps its shape inside the black window.
    const QImage picture = CurrentImage(videoWindow_->size());
    if (!picture.isNull())
        videoWindow_->setPixmap(QPixmap::fromImage(picture));
}

QImage TVideoCap::CurrentImage(QSize fit) const
{
    const CapturePicture picture = recorder_.CurrentPicture(fit.width(), fit.height());
    if (picture.IsNull())
        return {};
    return QImage(reinterpret_cast<const uchar*>(picture.Pixels.constData()), picture.Width, picture.Height,
                  picture.Width * 4, QImage::Format_RGB32)
        .copy();
}

void TVideoCap::ShowTime() { timeLong_->setText(FormatTimeOfDay(recorder_.PositionMs())); }

void TVideoCap::DeviceFailed()
{
    // Stop logs the recorder's reason; after a Stop of the user's it has been logged.
    if (stop_->isEnabled())
        Stop();
}

void TVideoCap::TakeSnapShot()
{
    if (!recorder_.Running())
        return;
    const QImage picture = CurrentImage();
    if (picture.isNull())
        return;
    snapShotImage_->setPixmap(QPixmap::fromImage(picture.scaled(snapShotImage_->size(), Qt::KeepAspectRatio)));
    const QString file = snapShotPath_->text() + "SnapShot-" + TimeStamp() + ".bmp";
    if (!picture.save(file, "BMP")) {
        AddLogLine("Capture: cannot save the snapshot \"" + file + "\"");
        return;
    }
    lastSnapShot_ = file;
}

void TVideoCap::DeleteSnapShot()
{
    if (lastSnapShot_.trimmed().isEmpty() || !QFileInfo::exists(lastSnapShot_))
        return;
    QFile::remove(lastSnapShot_);
    snapShotImage_->clear();
    lastSnapShot_.clear();
}

void TVideoCap::BrowseSnapShot()
{
    ShowInFileManager(QFileInfo::exists(lastSnapShot_) ? lastSnapShot_ : snapShotPath_->text());
}

QString TVideoCap::RecordedFile()
{
    const QString file = finalOutputFile_.isEmpty() ? recordingFile_ : finalOutputFile_;
    if (QFileInfo::exists(file))
        return file;
    ShowPlatformMessage(this, mtError, file + "\rVideo File Not Exists!", mbOK);
    return {};
}

void TVideoCap::Replay()
{
    const QString file = RecordedFile();
    if (!file.isEmpty())
        main_.OpenPlayer(file);
}

void TVideoCap::Upload()
{
    const QString file = RecordedFile();
    if (file.isEmpty())
        return;
    std::unique_ptr<TvdwTaskItem> task = NewTask();
    task->Kind = tkUpload;
    task->UploadParams = DefaultUploadParameter();
    task->UploadParams.VideoFile = file;
    if (!ShowUploadDialog(*task, this))
        return;
    std::vector<std::unique_ptr<TvdwTaskItem>> tasks;
    tasks.push_back(std::move(task));
    main_.AddConfirmedTasks(std::move(tasks));
}

void TVideoCap::ShowSnapShot()
{
    if (QFileInfo::exists(lastSnapShot_))
        TForm_ShowPicture(lastSnapShot_, this).exec();
}

bool TVideoCap::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == snapShotImage_)
            ShowSnapShot();
        else if (watched == savePath_ && QFileInfo::exists(savePath_->text()))
            ShowInFileManager(savePath_->text());
    }
    return QDialog::eventFilter(watched, event);
}

TForm_ShowPicture::TForm_ShowPicture(const QString& file, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(file);
    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap(file));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
    setFixedSize(sizeHint());
}

void TVideoCap::ChooseOutputFile()
{
    const QString chosen = ChooseFileToSave(this, outputFile_->text(), "Video Files (*.*)", {});
    if (!chosen.isEmpty())
        outputFile_->setText(chosen);
}

void TVideoCap::ChooseSnapShotFolder()
{
    QString folder = snapShotPath_->text();
    if (BrowseForFolder("Select Output Directory!", {}, folder))
        snapShotPath_->setText(QDir::cleanPath(folder) + "/");
}

void TVideoCap::Exit()
{
    if (stop_->isEnabled())
        Stop();
    close();
}

void TVideoCap::closeEvent(QCloseEvent* event)
{
    if (stop_->isEnabled())
        Stop();
    QDialog::closeEvent(event);
}
