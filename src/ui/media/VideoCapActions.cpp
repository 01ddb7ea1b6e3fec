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
#include "core/app/SiteHosts.h"
#include "ui/app/BrowseForFolder.h"
#include "ui/app/DialogTitle.h"
#include "ui/app/FileChooser.h"
#include "ui/app/ImageEx.h"
#include "ui/app/KeyboardAccess.h"
#include "ui/app/MessageBox.h"
#include "ui/app/ShellActions.h"
#include "ui/app/TextLink.h"
#include "ui/app/WindowSkin.h"
#include "ui/convert/ConversionSettingsDialog.h"
#include "ui/media/CapturePreview.h"
#include "ui/tasks/MainWindowLink.h"
#include "ui/upload/UploadDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>

// A conversion after a recording: lives until its job ends, also when the
// window is gone, and then deletes the temporary recording.
struct CaptureConversion {
    // Owns the convert task. The job-end handler resets its Converter on the UI thread once the
    // job is over.
    std::unique_ptr<TvdwTaskItem> Task;
    // The recording in the Temp folder. It is removed only when the conversion finished; otherwise
    // it is kept so the user still has the recording.
    QString TemporaryFile;
};

namespace {
// Only the time of day, with no date or separators: 14:05:09.123 gives "140509123".
QString TimeStamp() { return QDateTime::currentDateTime().toString("hhmmsszzz"); }

QString FolderOf(const QString& file)
{
    const QString name = QFileInfo(file).fileName();
    // Keeps the trailing separator. For "C:/Videos/a.avi" the name "a.avi" is 5 characters, so the
    // result is "C:/Videos/". A bare file name gives an empty string.
    return file.left(file.size() - name.size());
}
} // namespace

// Checks the device and the output file, then picks where to record: a temporary AVI when
// converting, otherwise the output itself. The window switches to the running state and stores the
// folders only after the recorder has started.
void TVideoCap::Start()
{
    // A video device is needed even for snapshot-only runs, since snapshots come from the video
    // picture.
    if (videoDevices_->currentIndex() < 0) {
        Message(mtWarning, "Please specify a video capture device within the Capture Options.", mbOK);
        return;
    }
    const bool onlySnapShot = onlySnapShot_->isChecked();
    const QString output = outputFile_->text();
    if (!onlySnapShot) {
        // An existing output is deleted before recording, but only after the user agrees.
        // Refusing, or a failed removal, returns with nothing changed.
        if (QFileInfo::exists(output)) {
            if (Message(mtConfirmation, output + "\rFile Exists\rOverload It?", mbYes | mbCancel) != mrYes)
                return;
            if (!QFile::remove(output)) {
                Message(mtInformation, "File \"" + output + "\" can't overload!", mbOK);
                return;
            }
        }
        if (output.trimmed().isEmpty()) {
            Message(mtInformation, "Output File Name ?", mbOK);
            return;
        }
    }
    // Cleared so that a failed start or a snapshot-only run leaves Replay and Upload with no file
    // from an earlier recording.
    recordingFile_.clear();
    finalOutputFile_.clear();
    CaptureSettings settings;
    settings.Video = videoDeviceList_[videoDevices_->currentIndex()];
    // A format is optional; without a selection the settings keep their default VideoFormat.
    if (videoFormats_->currentIndex() >= 0)
        settings.VideoFormat = videoFormatList_[videoFormats_->currentIndex()];
    // Snapshot-only runs take no sound and leave OutputFile unset, so no file is written.
    if (!onlySnapShot) {
        if (audioDevices_->currentIndex() >= 0) {
            settings.Audio = audioDeviceList_[audioDevices_->currentIndex()];
            if (audioFormats_->currentIndex() >= 0)
                settings.AudioFormat = audioFormatList_[audioFormats_->currentIndex()];
            // The chosen input line is applied to the sound system before the recorder starts.
            SelectInputLine();
        }
        if (convert_->isChecked()) {
            // For example ProgramFolder() + "Temp/Capture-140509123.avi". The user's output name
            // becomes the conversion's target instead.
            recordingFile_ = ProgramFolder() + "Temp/Capture-" + TimeStamp() + ".avi";
            finalOutputFile_ = output;
        } else {
            recordingFile_ = output;
        }
        settings.OutputFile = recordingFile_;
        // QList::value gives a default-constructed compressor for index -1 or an out-of-range
        // index, so "no choice" yields that default Encoder.
        settings.VideoEncoder = videoCompressors_.value(videoCodes_->currentIndex()).Encoder;
        settings.AudioEncoder = audioCompressors_.value(audioCodes_->currentIndex()).Encoder;
    }
    QString error;
    // On failure the error is logged and shown, and the window stays idle.
    if (!recorder_.Start(settings, &error)) {
        AddLogLine("Capture: " + error);
        Message(mtError, error, mbOK);
        return;
    }
    // Blanks the preview so no picture from a previous run shows before the recorder delivers one.
    videoWindow_->SetPicture({});
    videoPanel_->setCurrentWidget(videoWindow_);
    screenSaver_.Hold();
    timeLong_->setText("00:00:00");
    timer_.start();
    SetRunning(true);
    // Remembers the output folder and the snapshot folder for next time, once recording has really
    // begun.
    WriteCapturePath(FolderOf(output));
    WriteSnapShotPath(snapShotPath_->text());
    // The link stays hidden until ReturnToIdle shows the new file's path.
    savePath_->clear();
    savePath_->hide();
}

// Enables the controls of one state and disables those of the other. While running, every capture
// option is locked so nothing changes under the recorder.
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
    // The extension and conversion settings matter only when converting, so they follow the
    // checkbox as well as the running state.
    fileExt_->setEnabled(!running && convert_->isChecked());
    settingsButton_->setEnabled(!running && convert_->isChecked());
}

// The order matters: the full screen window closes first, the last picture is read while the
// recorder still has it, and then the recorder stops. After that the window either returns to idle
// or starts the conversion.
void TVideoCap::Stop()
{
    LeaveFullScreen();
    // Read before recorder_.Stop so that a current picture still exists to keep.
    const QImage last = CurrentImage(videoImg_->size());
    if (!last.isNull()) {
        // Letter-boxed like the preview it ends; from now on only a picture.
        videoImg_->setPixmap(QPixmap::fromImage(last));
        // Clearing the press hint and videoImgIsLink_ turns off the product-page link in
        // VideoImgClicked.
        SetPressable(videoImg_, {});
        videoImgIsLink_ = false;
    }
    videoPanel_->setCurrentIndex(0);
    timer_.stop();
    screenSaver_.Release();
    QString error;
    // A stop error is only logged; the window still goes on to idle or to the conversion.
    if (!recorder_.Stop(&error))
        AddLogLine("Capture: " + error);
    stop_->setEnabled(false);
    snapShot_->setEnabled(false);
    // Without conversion the recorded file is already final. A snapshot-only run has no file, so
    // no save path is shown.
    if (onlySnapShot_->isChecked() || !convert_->isChecked()) {
        ReturnToIdle(!onlySnapShot_->isChecked());
        return;
    }
    // Start stays disabled during the conversion. ReturnToIdle enables it again, either from
    // ConversionFinished or right below when the job could not start.
    start_->setEnabled(false);
    if (!StartConversion()) {
        Message(mtError, "Convert Failed!", mbOK);
        ReturnToIdle(false);
    }
}

// The shared end of a recording and of a conversion. showSavePath puts the output name into the
// link that ShowSavedFile opens.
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

// Builds a convert task from the temporary recording to the chosen output, using the settings
// dialog's options, and starts it with thread-side handlers. It returns false if the job could not
// start; on success the progress bar is shown.
bool TVideoCap::StartConversion()
{
    // Shared, so the job-end handler can hold the task and the temporary file name after the
    // window is gone.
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
    // The dialog's file name and extension are overwritten with this run's target and ChosenExt.
    task.OutputOptions.FileName = task.ConvertFile;
    task.OutputOptions.FileExt = task.TargetExt;
    // GIF targets get an extra option line asking for 24-bit RGB pixels.
    if (task.TargetExt.compare(".gif", Qt::CaseInsensitive) == 0)
        task.OutputOptions.ExtOptions += "\r\npix_fmt=rgb24";

    // The handlers run on the job's thread; the window hears of them on the
    // UI thread, if it is still there.
    QPointer<TVideoCap> window(this);
    ConverterHandlers handlers;
    handlers.OnLog = [](int job, int level, const QString& text) {
        const QString line = QString("  #%1.%2: %3").arg(job).arg(level).arg(text);
        // Queued to the application object, so the line is logged on the UI thread whether or not
        // the window still exists.
        QMetaObject::invokeMethod(qApp, [line] { AddLogLine(line); }, Qt::QueuedConnection);
    };
    handlers.OnProgress = [window](int, const ConvertProgress& progress) {
        // With no known total duration no percentage can be computed, so the gauge is left as it
        // is.
        if (progress.TotalDurationMs <= 0)
            return;
        // Multiplies before dividing: 45000 ms written of 180000 ms gives 4500000 / 180000 = 25.
        const int percent = int(progress.OutputDurationMs * 100 / progress.TotalDurationMs);
        QMetaObject::invokeMethod(qApp, [window, percent] {
            if (window)
                window->gauge_->setValue(percent);
        }, Qt::QueuedConnection);
    };
    // Holding the conversion here keeps it alive past the window; letting go
    // of the converter from its own job-end notification is safe.
    handlers.OnJobEnd = [conversion, window](int job, bool finished, bool, const QString& message) {
        // Only the end of job 0 finishes the conversion; other jobs' ends are ignored.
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
            // The temporary file is handled even if the window was closed, but only a living
            // window is told.
            if (window)
                window->ConversionFinished();
        }, Qt::QueuedConnection);
    };
    // If the job does not start, the handlers and the shared conversion are dropped here, and Stop
    // reports the failure.
    if (!StartConversionOnly(task, handlers))
        return false;
    converting_ = true;
    procMsg_->show();
    gauge_->setValue(0);
    gauge_->show();
    return true;
}

// Runs for finished and failed conversions alike. It hides the progress, returns to idle showing
// the output path, repaints the skinned children and emits ConversionEnded.
void TVideoCap::ConversionFinished()
{
    gauge_->hide();
    procMsg_->hide();
    ReturnToIdle(true);
    skin_->RepaintChildren();
    emit ConversionEnded();
}

// Clears previewPending_ before reading the picture. It does nothing unless the live preview page
// is showing, for example after Stop has switched to page 0.
void TVideoCap::ShowPreview()
{
    previewPending_ = false;
    if (videoPanel_->currentWidget() != videoWindow_)
        return;
    // Converted at the size it is shown at: the full screen's while that is on.
    const QImage picture = CurrentImage(fullScreen_ ? fullScreen_->size() : videoWindow_->size());
    if (picture.isNull())
        return;
    videoWindow_->SetPicture(picture);
    // The full screen window gets the same picture as the small preview.
    if (fullScreen_)
        fullScreen_->SetPicture(picture);
}

void TVideoCap::ToggleFullScreen()
{
    if (fullScreen_) {
        LeaveFullScreen();
        return;
    }
    // Full screen opens only while the recorder runs; once open, a call closes it instead.
    if (!recorder_.Running())
        return;
    // A window of this dialog's own, so the dialog's modality does not block it.
    fullScreen_ = new CapturePreview(this, Qt::Window | Qt::FramelessWindowHint);
    fullScreen_->setObjectName("VideoWindowFullScreen");
    fullScreen_->setWindowTitle(windowTitle());
    // Starts from the picture already shown, so it is not blank until the next preview arrives.
    fullScreen_->SetPicture(videoWindow_->Picture());
    connect(fullScreen_, &CapturePreview::DoubleClicked, this, &TVideoCap::LeaveFullScreen);
    connect(fullScreen_, &CapturePreview::KeyPressed, this, &TVideoCap::LeaveFullScreen);
    // Covers the screen the dialog is on. Without one, showFullScreen alone decides where it goes.
    if (screen())
        fullScreen_->setGeometry(screen()->geometry());
    fullScreen_->showFullScreen();
    fullScreen_->activateWindow();
    fullScreen_->setFocus();
}

void TVideoCap::LeaveFullScreen()
{
    if (!fullScreen_)
        return;
    // Deleted later: this may run from the full screen window's own event.
    fullScreen_->hide();
    fullScreen_->deleteLater();
    // Nulled at once, so ShowPreview and Stop treat full screen as off from here on.
    fullScreen_ = nullptr;
    activateWindow();
}

// Null before the recorder has delivered a picture. Pixels are read as 32-bit RGB rows of Width *
// 4 bytes.
QImage TVideoCap::CurrentImage(QSize fit) const
{
    const CapturePicture picture = recorder_.CurrentPicture();
    if (picture.IsNull())
        return {};
    // This QImage only points into picture.Pixels, which lives in this function. copy() and
    // scaled() both return images owning their own data, so the result stays valid after return.
    const QImage full(reinterpret_cast<const uchar*>(picture.Pixels.constData()), picture.Width, picture.Height,
                      picture.Width * 4, QImage::Format_RGB32);
    // Fitted by Qt: for a screen-sized picture its smooth scaling costs a
    // tenth of what FFmpeg's scaler does, at every preview picture.
    return fit.isEmpty() ? full.copy() : full.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Shows the recorder's position in milliseconds, formatted for the clock label.
void TVideoCap::ShowTime() { timeLong_->setText(FormatTimeOfDay(recorder_.PositionMs())); }

void TVideoCap::DeviceFailed()
{
    // Stop logs the recorder's reason; after a Stop of the user's it has been logged.
    if (stop_->isEnabled())
        Stop();
}

// Saves the full-size current picture as a BMP and shows it fitted into the thumbnail. The
// thumbnail changes even when saving fails, but only a saved file becomes the last snapshot.
void TVideoCap::TakeSnapShot()
{
    if (!recorder_.Running())
        return;
    const QImage picture = CurrentImage();
    if (picture.isNull())
        return;
    snapShotImage_->setPixmap(QPixmap::fromImage(picture.scaled(snapShotImage_->size(), Qt::KeepAspectRatio)));
    // The folder text is used as a prefix, so it needs a trailing separator; ChooseSnapShotFolder
    // appends "/".
    const QString file = snapShotPath_->text() + "SnapShot-" + TimeStamp() + ".bmp";
    if (!picture.save(file, "BMP")) {
        AddLogLine("Capture: cannot save the snapshot \"" + file + "\"");
        return;
    }
    lastSnapShot_ = file;
    SetPressable(snapShotImage_, "Show Snapshot");
}

void TVideoCap::DeleteSnapShot()
{
    // Acts only on a last snapshot that still exists on disk; otherwise the thumbnail and
    // lastSnapShot_ stay as they are.
    if (lastSnapShot_.trimmed().isEmpty() || !QFileInfo::exists(lastSnapShot_))
        return;
    QFile::remove(lastSnapShot_);
    snapShotImage_->clear();
    lastSnapShot_.clear();
    SetPressable(snapShotImage_, {});
}

void TVideoCap::BrowseSnapShot()
{
    // Opens the last snapshot in the file manager, or the snapshot folder when that file is gone.
    ShowInFileManager(QFileInfo::exists(lastSnapShot_) ? lastSnapShot_ : snapShotPath_->text());
}

QString TVideoCap::RecordedFile()
{
    // After a conversion this is the converted output; otherwise it is the recording. An empty
    // name, as after a snapshot-only run, also gets the message below.
    const QString file = finalOutputFile_.isEmpty() ? recordingFile_ : finalOutputFile_;
    if (QFileInfo::exists(file))
        return file;
    Message(mtError, file + "\rVideo File Not Exists!", mbOK);
    return {};
}

void TVideoCap::Replay()
{
    const QString file = RecordedFile();
    if (!file.isEmpty())
        main_.OpenPlayer(file);
}

// Builds an upload task for the recorded file and lets the user confirm it in the upload dialog
// over the dimmed window. Only a confirmed task is handed to the main window.
void TVideoCap::Upload()
{
    const QString file = RecordedFile();
    if (file.isEmpty())
        return;
    std::unique_ptr<TvdwTaskItem> task = NewTask();
    task->Kind = tkUpload;
    task->UploadParams = DefaultUploadParameter();
    task->UploadParams.VideoFile = file;
    if (!skin_->WhileDimmed([&] { return ShowUploadDialog(*task, this); }))
        return;
    std::vector<std::unique_ptr<TvdwTaskItem>> tasks;
    tasks.push_back(std::move(task));
    main_.AddConfirmedTasks(std::move(tasks));
}

void TVideoCap::ShowSnapShot()
{
    // Shows the snapshot modally while this window is dimmed.
    if (QFileInfo::exists(lastSnapShot_))
        skin_->WhileDimmed([this] { return TForm_ShowPicture(lastSnapShot_, this).exec(); });
}

void TVideoCap::VideoImgClicked()
{
    // True until Stop has replaced the product picture with the last frame.
    if (videoImgIsLink_)
        OpenAddress(MakerProductPage());
}

void TVideoCap::ShowSavedFile()
{
    if (QFileInfo::exists(savePath_->text()))
        ShowInFileManager(savePath_->text());
}

int TVideoCap::Message(int kind, const QString& text, int buttons)
{
    return skin_->WhileDimmed([&] { return ShowPlatformMessage(this, kind, text, buttons); });
}

// Scales the picture down only when it exceeds the screen's free area less the title strip. With
// room of 1920x1000, a 3000x2000 picture becomes 1500x1000.
TForm_ShowPicture::TForm_ShowPicture(const QString& file, QWidget* parent) : QDialog(parent)
{
    auto* skin = new WindowSkin(this, 6, 1);
    QPixmap picture(file);
    // Uses the parent's screen, or the primary screen when there is no parent. With no screen at
    // all, the picture keeps its size.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QSize room = screen->availableGeometry().size() - QSize(0, kDialogTitleHeight);
        if (picture.width() > room.width() || picture.height() > room.height())
            picture = picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    // Wide enough for the title strip's close cross over a tiny picture.
    setFixedSize(std::max(picture.width(), 120), picture.height() + kDialogTitleHeight);
    // The title strip's close cross rejects the dialog.
    connect(AddDialogTitle(*skin, this, file), &TImageEx::Clicked, this, &QDialog::reject);
    picture_ = new QLabel(this);
    picture_->setObjectName("Image_Picture");
    // As wide as the window and centred, so a picture narrower than 120 sits in the middle.
    picture_->setGeometry(0, kDialogTitleHeight, width(), picture.height());
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setPixmap(picture);
    skin->AddDragHandle(picture_);
}

void TVideoCap::ChooseOutputFile()
{
    const QString chosen =
        skin_->WhileDimmed([this] { return ChooseFileToSave(this, outputFile_->text(), "Video Files (*.*)", {}); });
    // An empty result leaves the field as it was.
    if (!chosen.isEmpty())
        outputFile_->setText(chosen);
}

void TVideoCap::ChooseSnapShotFolder()
{
    QString folder = snapShotPath_->text();
    if (skin_->WhileDimmed([&] { return BrowseForFolder("Select Output Directory!", {}, folder); }))
        snapShotPath_->setText(QDir::cleanPath(folder) + "/");
}

void TVideoCap::done(int result)
{
    // Stopping first ends the recording, and it may start a conversion that carries on after the
    // window closes.
    if (stop_->isEnabled())
        Stop();
    QDialog::done(result);
}
