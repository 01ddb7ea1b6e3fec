#include "ui/media/VideoCap.h"

#include "core/app/DataFolder.h"
#include "core/app/Settings.h"
#include "core/convert/OutputFormats.h"
#include "ui/convert/ConversionSettingsDialog.h"
#include "ui/tasks/MainWindowLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
QComboBox* DropDownList(QWidget* parent, const char* name)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(false);
    return list;
}

QPushButton* Button(QWidget* parent, const QString& text, const char* name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}
} // namespace

TVideoCap::TVideoCap(MainWindowLink& main, QWidget* parent)
    : QDialog(parent),
      main_(main),
      recorder_({[this] {
                     // One preview repaint waiting at a time, however fast pictures come.
                     if (!previewPending_.exchange(true))
                         QMetaObject::invokeMethod(this, [this] { ShowPreview(); }, Qt::QueuedConnection);
                 },
                 [this](const QString&) {
                     QMetaObject::invokeMethod(this, [this] { DeviceFailed(); }, Qt::QueuedConnection);
                 }})
{
    setWindowTitle("Video And Audio Capture");
    settings_ = new TForm_VCS(this);
    pages_ = new QTabWidget(this);
    pages_->addTab(BuildCapturePage(), "Capture");
    pages_->addTab(BuildOptionsPage(), "Capture Options");
    auto* exit = Button(this, "Exit", "btnExit");
    connect(exit, &QPushButton::clicked, this, &TVideoCap::Exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addWidget(exit, 0, Qt::AlignRight);

    timer_.setInterval(500);
    connect(&timer_, &QTimer::timeout, this, &TVideoCap::ShowTime);
    FillLists();
    pages_->setCurrentIndex(0);
    resize(720, 560);
}

TVideoCap::~TVideoCap() { recorder_.Stop(); }

QWidget* TVideoCap::BuildOptionsPage()
{
    auto* page = new QWidget;
    auto* devices = new QGroupBox("Select Capture Device", page);
    auto* deviceForm = new QFormLayout(devices);
    videoDevices_ = DropDownList(devices, "VideoCapFilters");
    videoFormats_ = DropDownList(devices, "VideoFormats");
    audioDevices_ = DropDownList(devices, "AudioCapFilters");
    audioFormats_ = DropDownList(devices, "AudioFormats");
    inputLines_ = DropDownList(devices, "InputLines");
    deviceForm->addRow("Video Capture", videoDevices_);
    deviceForm->addRow("Video Format", videoFormats_);
    deviceForm->addRow("Audio Capture", audioDevices_);
    deviceForm->addRow("Audio Format", audioFormats_);
    deviceForm->addRow("Audio Input Line", inputLines_);

    auto* output = new QGroupBox("Capture Output", page);
    auto* outputForm = new QFormLayout(output);
    videoCodes_ = DropDownList(output, "ComboBox_VideoCodes");
    audioCodes_ = DropDownList(output, "ComboBox_AudioCodes");
    convert_ = new QCheckBox("Automatically Convert Videos after Capturing", output);
    convert_->setObjectName("CheckBox_ConvertVideo");
    fileExt_ = DropDownList(output, "ComboBox_FileExt");
    settingsButton_ = Button(output, "Settings", "btnASet1");
    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(fileExt_, 1);
    formatRow->addWidget(settingsButton_);
    outputFile_ = new QLineEdit(output);
    outputFile_->setObjectName("Edit_OutputFileName1");
    outputBrowse_ = Button(output, "...", "btnOutputFile");
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(outputFile_, 1);
    fileRow->addWidget(outputBrowse_);
    snapShotPath_ = new QLineEdit(output);
    snapShotPath_->setObjectName("Edit_SnapShotPath");
    snapShotPath_->setReadOnly(true);
    snapShotBrowse_ = Button(output, "...", "btnSnapShotPath");
    auto* snapRow = new QHBoxLayout;
    snapRow->addWidget(snapShotPath_, 1);
    snapRow->addWidget(snapShotBrowse_);
    outputForm->addRow("Video Codec", videoCodes_);
    outputForm->addRow("Audio Codec", audioCodes_);
    outputForm->addRow(convert_);
    outputForm->addRow("Output Format", formatRow);
    outputForm->addRow("Output File", fileRow);
    outputForm->addRow("SnapShot Path", snapRow);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(devices);
    layout->addWidget(output);
    layout->addStretch();

    connect(videoDevices_, &QComboBox::currentIndexChanged, this, &TVideoCap::VideoDeviceChanged);
    connect(audioDevices_, &QComboBox::currentIndexChanged, this, &TVideoCap::AudioDeviceChanged);
    connect(fileExt_, &QComboBox::currentIndexChanged, this, &TVideoCap::FileExtChanged);
    connect(convert_, &QCheckBox::toggled, this, &TVideoCap::ConvertToggled);
    connect(settingsButton_, &QPushButton::clicked, settings_, &QDialog::exec);
    connect(outputBrowse_, &QPushButton::clicked, this, &TVideoCap::ChooseOutputFile);
    connect(snapShotBrowse_, &QPushButton::clicked, this, &TVideoCap::ChooseSnapShotFolder);
    return page;
}

QWidget* TVideoCap::BuildCapturePage()
{
    auto* page = new QWidget;
    videoPanel_ = new QStackedWidget(page);
    videoPanel_->setObjectName("Panel_VideoWindow");
    videoPanel_->setMinimumSize(480, 360);

    auto* idle = new QWidget;
    idle->setObjectName("Panel_CaptureFlag");
    videoImg_ = new QLabel(idle);
    videoImg_->setObjectName("Image_VideoImg");
    videoImg_->setAlignment(Qt::AlignCenter);
    gauge_ = new QProgressBar(idle);
    gauge_->setObjectName("Gauge_ProcBox");
    gauge_->setRange(0, 100);
    gauge_->hide();
    procMsg_ = new QLabel("Converting ...", idle);
    procMsg_->setObjectName("Label_ProcMsg");
    procMsg_->hide();
    auto* idleLayout = new QVBoxLayout(idle);
    idleLayout->addWidget(videoImg_, 1);
    idleLayout->addWidget(procMsg_);
    idleLayout->addWidget(gauge_);

    videoWindow_ = new QLabel;
    videoWindow_->setObjectName("VideoWindow");
    videoWindow_->setAlignment(Qt::AlignCenter);
    videoWindow_->setStyleSheet("background: black");
    videoWindow_->setMinimumSize(1, 1);
    videoPanel_->addWidget(idle);
    videoPanel_->addWidget(videoWindow_);

    start_ = Button(page, "Start", "StartButton");
    stop_ = Button(page, "Stop", "StopButton");
    replay_ = Button(page, "Replay", "ReplayButton");
    upload_ = Button(page, "Upload", "UploadButton");
    snapShot_ = Button(page, "SnapShot", "SnapShotButton");
    onlySnapShot_ = new QCheckBox("Only SnapShot", page);
    onlySnapShot_->setObjectName("CheckBox_OnlySnapShot");
    stop_->setEnabled(false);
    snapShot_->setEnabled(false);

    auto* picture = new QGroupBox("Picture Preview", page);
    snapShotImage_ = new QLabel(picture);
    snapShotImage_->setObjectName("Image_SnapShot");
    snapShotImage_->setFixedSize(160, 120);
    snapShotImage_->setAlignment(Qt::AlignCenter);
    deleteSnapShot_ = Button(picture, "x", "ImageEx_DeleteSnapShot");
    deleteSnapShot_->setToolTip("Delete current snapshot");
    gotoDir_ = Button(picture, "...", "ImageEx_GotoDir");
    gotoDir_->setToolTip("Browse snapshot");
    auto* pictureLayout = new QVBoxLayout(picture);
    pictureLayout->addWidget(snapShotImage_);
    auto* pictureButtons = new QHBoxLayout;
    pictureButtons->addWidget(deleteSnapShot_);
    pictureButtons->addWidget(gotoDir_);
    pictureLayout->addLayout(pictureButtons);

    timeLong_ = new QLabel("00:00:00", page);
    timeLong_->setObjectName("Label_TimeLong");
    savePath_ = new QLabel(page);
    savePath_->setObjectName("Label_SavePath");
    savePath_->setTextFormat(Qt::PlainText);
    savePath_->hide();

    auto* side = new QVBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(start_), static_cast<QWidget*>(stop_), static_cast<QWidget*>(replay_),
                       static_cast<QWidget*>(upload_), static_cast<QWidget*>(snapShot_),
                       static_cast<QWidget*>(onlySnapShot_)})
        side->addWidget(w);
    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(new QLabel("Time", page));
    timeRow->addWidget(timeLong_);
    side->addLayout(timeRow);
    side->addWidget(picture);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(videoPanel_, 1);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top, 1);
    layout->addWidget(savePath_);

    connect(start_, &QPushButton::clicked, this, &TVideoCap::Start);
    connect(stop_, &QPushButton::clicked, this, &TVideoCap::Stop);
    connect(replay_, &QPushButton::clicked, this, &TVideoCap::Replay);
    connect(upload_, &QPushButton::clicked, this, &TVideoCap::Upload);
    snapShotImage_->installEventFilter(this);
    savePath_->installEventFilter(this);
    connect(snapShot_, &QPushButton::clicked, this, &TVideoCap::TakeSnapShot);
    connect(deleteSnapShot_, &QPushButton::clicked, this, &TVideoCap::DeleteSnapShot);
    connect(gotoDir_, &QPushButton::clicked, this, &TVideoCap::BrowseSnapShot);
    return page;
}

void TVideoCap::FillLists()
{
    videoDeviceList_ = ListVideoCaptureDevices();
    audioDeviceList_ = ListAudioCaptureDevices();
    for (const CaptureDevice& d : videoDeviceList_)
        videoDevices_->addItem(d.Name);
    for (const CaptureDevice& d : audioDeviceList_)
        audioDevices_->addItem(d.Name);

    const QString program = ProgramFolder();
    outputFile_->setText(ReadCapturePath(program + "Capture/") + "MyVideo-" +
                         QDateTime::currentDateTime().toString("hhmmsszzz") + ".avi");
    snapShotPath_->setText(ReadSnapShotPath(program + "SnapShot/"));
    VideoDeviceChanged();
    AudioDeviceChanged();

    convert_->setChecked(true);
    fileExt_->addItems(OutputFormatList());
    fileExt_->setCurrentIndex(std::max(0, fileExt_->findText(".flv\\Adobe Flash Video")));
    FileExtChanged();

    videoCompressors_ = VideoCompressors();
    audioCompressors_ = AudioCompressors();
    for (const CaptureCompressor& c : videoCompressors_)
        videoCodes_->addItem(c.Name);
    for (const CaptureCompressor& c : audioCompressors_)
        audioCodes_->addItem(c.Name);
    videoCodes_->setCurrentIndex(PreselectedVideoCompressor(videoCompressors_));
    audioCodes_->setCurrentIndex(0);
}

void TVideoCap::VideoDeviceChanged() { ListFormats(videoDevices_, videoDeviceList_, videoFormats_, videoFormatList_); }

void TVideoCap::AudioDeviceChanged()
{
    ListFormats(audioDevices_, audioDeviceList_, audioFormats_, audioFormatList_);
    ListInputLines();
}

void TVideoCap::ListFormats(const QComboBox* devices, const QList<CaptureDevice>& deviceList, QComboBox* formats,
                            QList<CaptureFormat>& formatList)
{
    formats->clear();
    const int index = devices->currentIndex();
    formatList = index < 0 ? QList<CaptureFormat>() : ListCaptureFormats(deviceList[index]);
    for (const CaptureFormat& f : formatList)
        formats->addItem(f.Description);
    start_->setEnabled(true);
}

QString TVideoCap::ChosenExt() const
{
    const QString entry = fileExt_->currentText();
    return entry.left(entry.lastIndexOf('\\'));
}

void TVideoCap::SetOutputExtension(const QString& ext)
{
    const QString name = outputFile_->text();
    const QFileInfo info(name);
    if (info.fileName().isEmpty())
        return;
    const QString folder = name.left(name.size() - info.fileName().size());
    outputFile_->setText(folder + info.completeBaseName() + ext);
}

void TVideoCap::FileExtChanged()
{
    settings_->ApplyFormatPresets(ChosenExt());
    SetOutputExtension(ChosenExt());
}

void TVideoCap::ConvertToggled()
{
    const bool on = convert_->isChecked();
    fileExt_->setEnabled(on);
    settingsButton_->setEnabled(on);
    if (!outputFile_->text().trimmed().isEmpty())
        SetOutputExtension(on ? ChosenExt() : QString(".avi"));
}
