/*
 * Builds a capture dialog with two pages. The Capture page holds the preview, the start, stop,
 * replay, upload and snapshot buttons, the elapsed time and a snapshot box. The Options page holds
 * lists of devices, formats, codecs and the output file. FillLists fills the lists once both pages
 * exist, and each device change refills that device's format list. The recorder reports new
 * pictures and device failures through callbacks that only queue work onto the dialog's thread.
 * The chosen output format sets the output file's extension and the presets applied to settings_.
 */
#include "ui/media/VideoCap.h"

#include "core/app/DataFolder.h"
#include "core/app/Settings.h"
#include "core/convert/OutputFormats.h"
#include "ui/app/DialogTitle.h"
#include "ui/app/ImageEx.h"
#include "ui/app/KeyboardAccess.h"
#include "ui/app/PlainText.h"
#include "ui/app/ProgramPictures.h"
#include "ui/app/TextLink.h"
#include "ui/app/WindowSkin.h"
#include "ui/convert/ConversionSettingsDialog.h"
#include "ui/media/CapturePreview.h"
#include "ui/tasks/MainWindowLink.h"
#include "ui/upload/PageTabs.h"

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
#include <QVBoxLayout>

namespace {
constexpr int kWidth = 720;
constexpr int kHeight = 470;
constexpr int kTabsTop = kDialogTitleHeight + 6;
constexpr int kPageTop = kTabsTop + 28;
constexpr QRect kPreview(0, 0, 480, 360);
constexpr int kSideLeft = 492;
constexpr QSize kButtonSize(104, 28);
const QColor kOrange(255, 128, 64);
const QColor kSilver(0xc0, 0xc0, 0xc0);
const QColor kStripColour(0x1c, 0x2c, 0x40);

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
    button->setAutoDefault(false); // Enter in a field must not open a chooser
    return button;
}

void FillBackground(QWidget* widget, const QColor& colour)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}
} // namespace

// The recorder's first callback runs for each new picture and its second on a device failure. Each
// only posts work with Qt::QueuedConnection, so the work runs on the dialog's thread whichever
// thread calls it. previewPending_.exchange(true) returns the old flag, so a repaint is posted
// only when none is already flagged.
TVideoCap::TVideoCap(MainWindowLink& main, QWidget* parent)
    : QDialog(parent),
      main_(main),
      recorder_({[this] {
                     // One preview repaint waiting at a time, however fast pictures come.
                     if (!previewPending_.exchange(true))
                         QMetaObject::invokeMethod(this, [this] { ShowPreview(); }, Qt::QueuedConnection);
                 },
                 [this](const QString&) {
                     // Only a notice is posted; the failure text is not used.
                     QMetaObject::invokeMethod(this, [this] { DeviceFailed(); }, Qt::QueuedConnection);
                 }})
{
    skin_ = new WindowSkin(this, 6, 1);
    setFixedSize(kWidth, kHeight);
    exit_ = AddDialogTitle(*skin_, this, "Video And Audio Capture");
    exit_->setObjectName("btnExit");
    // The window's own background between its parts moves it too.
    auto* background = new QWidget(this);
    background->setObjectName("Background");
    // Covers the whole fixed-size dialog, behind everything else once lowered.
    background->setGeometry(rect());
    skin_->AddDragHandle(background);
    connect(exit_, &TImageEx::Clicked, this, &QDialog::close);
    // Made before FillLists, which applies format presets to it through FileExtChanged.
    settings_ = new TForm_VCS(this);

    pages_ = new QStackedWidget(this);
    pages_->setGeometry(8, kPageTop, kWidth - 16, kHeight - kPageTop - 8);
    auto* capturePage = new QWidget;
    auto* optionsPage = new QWidget;
    pages_->addWidget(capturePage);
    pages_->addWidget(optionsPage);
    // Page 0 is Capture and page 1 is Options, matching the tab order below. Both pages must be
    // built before FillLists fills their lists and enables start_.
    BuildCapturePage(capturePage);
    BuildOptionsPage(optionsPage);
    tabs_ = new PageTabs({"Capture", "Capture Options"}, 160, pages_, this);
    tabs_->SetCaptionColours(Qt::white, kOrange);
    tabs_->move(8, kTabsTop);
    // Lowered after every other part is made, so it lies beneath all of them.
    background->lower();

    timer_.setInterval(500);
    connect(&timer_, &QTimer::timeout, this, &TVideoCap::ShowTime);
    FillLists();
    tabs_->Activate(0);
    skin_->CentreOnScreen();
}

// The recorder's callbacks capture this, so it is stopped in the destructor body, before any
// member is destroyed.
TVideoCap::~TVideoCap() { recorder_.Stop(); }

void TVideoCap::BuildOptionsPage(QWidget* page)
{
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
    settingsButton_ = skin_->AddButton(output, "btnASet", {});
    settingsButton_->setObjectName("btnASet1");
    settingsButton_->setFixedSize(kButtonSize);
    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(fileExt_, 1);
    formatRow->addWidget(settingsButton_);
    outputFile_ = new QLineEdit(output);
    outputFile_->setObjectName("Edit_OutputFileName1");
    outputBrowse_ = Button(output, "...", "btnOutputFile");
    outputBrowse_->setAccessibleName("Choose the output file");
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(outputFile_, 1);
    fileRow->addWidget(outputBrowse_);
    snapShotPath_ = new QLineEdit(output);
    snapShotPath_->setObjectName("Edit_SnapShotPath");
    // Typing is refused, so the path changes only through code.
    snapShotPath_->setReadOnly(true);
    snapShotBrowse_ = Button(output, "...", "btnSnapShotPath");
    snapShotBrowse_->setAccessibleName("Choose the snapshot folder");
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
    layout->setContentsMargins(0, 4, 0, 0);
    layout->addWidget(devices);
    layout->addWidget(output);
    layout->addStretch();

    connect(videoDevices_, &QComboBox::currentIndexChanged, this, &TVideoCap::VideoDeviceChanged);
    connect(audioDevices_, &QComboBox::currentIndexChanged, this, &TVideoCap::AudioDeviceChanged);
    connect(fileExt_, &QComboBox::currentIndexChanged, this, &TVideoCap::FileExtChanged);
    connect(convert_, &QCheckBox::toggled, this, &TVideoCap::ConvertToggled);
    // Opens settings_ modally while the dialog is dimmed; its result is discarded.
    connect(settingsButton_, &TImageEx::Clicked, this, [this] { skin_->WhileDimmed([this] { return settings_->exec(); }); });
    connect(outputBrowse_, &QPushButton::clicked, this, &TVideoCap::ChooseOutputFile);
    connect(snapShotBrowse_, &QPushButton::clicked, this, &TVideoCap::ChooseSnapShotFolder);
}

void TVideoCap::BuildCapturePage(QWidget* page)
{
    // A two-page stack. Page 0 is the black idle panel with the placeholder picture, the
    // conversion message and the gauge. Page 1 is the live CapturePreview.
    videoPanel_ = new QStackedWidget(page);
    videoPanel_->setObjectName("Panel_VideoWindow");
    videoPanel_->setGeometry(kPreview);

    auto* idle = new QWidget;
    idle->setObjectName("Panel_CaptureFlag");
    FillBackground(idle, Qt::black);
    videoImg_ = new TImageEx(idle);
    videoImg_->setObjectName("Image_VideoImg");
    videoImg_->setGeometry(kPreview);
    videoImg_->setScaledContents(false);
    videoImg_->setAlignment(Qt::AlignCenter);
    videoImg_->setPixmap(QPixmap(ProgramFolder() + kPlaceholderPictureFile));
    SetPressable(videoImg_, "Product Page");
    connect(videoImg_, &TImageEx::Clicked, this, &TVideoCap::VideoImgClicked);
    procMsg_ = PlainTextLabel("Converting ...", idle, {20, 298, 440, 20});
    procMsg_->setObjectName("Label_ProcMsg");
    SetTextColour(procMsg_, Qt::white);
    // The conversion message and the gauge start hidden.
    procMsg_->hide();
    gauge_ = new QProgressBar(idle);
    gauge_->setObjectName("Gauge_ProcBox");
    gauge_->setGeometry(20, 320, 440, 18);
    gauge_->setRange(0, 100);
    gauge_->hide();

    // Made without a parent, so it is a window while its constructor runs and gets strong focus.
    // addWidget then makes it a child, after which key presses pass on to its parent.
    videoWindow_ = new CapturePreview;
    videoWindow_->setObjectName("VideoWindow");
    connect(videoWindow_, &CapturePreview::DoubleClicked, this, &TVideoCap::ToggleFullScreen);
    videoPanel_->addWidget(idle);
    videoPanel_->addWidget(videoWindow_);

    savePath_ = new TextLink("Capture Video File Name", page);
    savePath_->setObjectName("Label_SavePath");
    // kPreview.bottom() is 359, because a QRect's bottom is top + height - 1, so the strip starts
    // at y 364 under the preview.
    savePath_->setGeometry(0, kPreview.bottom() + 5, kPreview.width(), 22);
    savePath_->setFont(page->font());
    savePath_->setIndent(6);
    savePath_->SetColours(kSilver, kOrange);
    savePath_->setAccessibleDescription("Show the file in the file manager");
    FillBackground(savePath_, kStripColour);
    // Hidden until there is a file to show.
    savePath_->hide();
    connect(savePath_, &TextLink::Clicked, this, &TVideoCap::ShowSavedFile);

    const auto button = [&](const QString& picture, const char* name, int column, int row) {
        // Columns sit 108 px apart and rows 34 px apart. Column 1, row 1, for example, lands at
        // (600, 34).
        TImageEx* b = skin_->AddButton(page, picture, {{kSideLeft + column * (kButtonSize.width() + 4), row * 34}, kButtonSize});
        b->setObjectName(name);
        return b;
    };
    start_ = button("StartButton", "StartButton", 0, 0);
    stop_ = button("StopButton", "StopButton", 1, 0);
    replay_ = button("ReplayButton", "ReplayButton", 0, 1);
    upload_ = button("btnAddUploadTask", "UploadButton", 1, 1);
    snapShot_ = button("SnapShotButton", "SnapShotButton", 0, 2);
    onlySnapShot_ = new QCheckBox("Only SnapShot", page);
    onlySnapShot_->setObjectName("CheckBox_OnlySnapShot");
    // Row 3 of the same grid, y 102, spanning both button columns.
    onlySnapShot_->setGeometry(kSideLeft, 3 * 34, 2 * kButtonSize.width(), 22);
    // Stop and snapshot start disabled.
    stop_->setEnabled(false);
    snapShot_->setEnabled(false);

    PlainTextLabel("Time", page, {kSideLeft, 138, 44, 28});
    timeLong_ = PlainTextLabel("00:00:00", page, {kSideLeft + 48, 134, 160, 34});
    timeLong_->setObjectName("Label_TimeLong");
    QFont big = timeLong_->font();
    big.setPixelSize(24);
    big.setBold(true);
    timeLong_->setFont(big);
    BuildPictureBox(page);

    connect(start_, &TImageEx::Clicked, this, &TVideoCap::Start);
    connect(stop_, &TImageEx::Clicked, this, &TVideoCap::Stop);
    connect(replay_, &TImageEx::Clicked, this, &TVideoCap::Replay);
    connect(upload_, &TImageEx::Clicked, this, &TVideoCap::Upload);
    connect(snapShot_, &TImageEx::Clicked, this, &TVideoCap::TakeSnapShot);
}

void TVideoCap::BuildPictureBox(QWidget* page)
{
    auto* picture = new QGroupBox("Picture Preview", page);
    // Placed below the time label. It is 212 px wide (two buttons plus the 4 px gap) and 184 px
    // high (360 - 176), so it ends level with the preview.
    picture->setGeometry(kSideLeft, 176, 2 * kButtonSize.width() + 4, kPreview.height() - 176);
    snapShotImage_ = new TImageEx(picture);
    snapShotImage_->setObjectName("Image_SnapShot");
    snapShotImage_->setGeometry(26, 22, 160, 120);
    snapShotImage_->setScaledContents(false);
    snapShotImage_->setAlignment(Qt::AlignCenter);
    snapShotImage_->setFrameShape(QFrame::StyledPanel);
    SetPressable(snapShotImage_, {});
    connect(snapShotImage_, &TImageEx::Clicked, this, &TVideoCap::ShowSnapShot);
    deleteSnapShot_ = skin_->AddButton(picture, "ImageEx_DeleteSnapShot", {66, 152, 28, 24});
    deleteSnapShot_->setToolTip("Delete current snapshot");
    gotoDir_ = skin_->AddButton(picture, "ImageEx_GotoDir", {118, 152, 28, 24});
    gotoDir_->setToolTip("Browse snapshot");
    connect(deleteSnapShot_, &TImageEx::Clicked, this, &TVideoCap::DeleteSnapShot);
    connect(gotoDir_, &TImageEx::Clicked, this, &TVideoCap::BrowseSnapShot);
}

void TVideoCap::FillLists()
{
    // The combos receive entries in the same order as these lists, so a combo index is also an
    // index into its list.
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
    // Also called directly: with no devices no index change is signalled, and this still clears
    // the format lists and enables start_.
    VideoDeviceChanged();
    AudioDeviceChanged();

    // The box starts unchecked, so this fires ConvertToggled while fileExt_ is still empty. That
    // strips the extension from the output file, and FileExtChanged below sets the real one.
    convert_->setChecked(true);
    fileExt_->addItems(OutputFormatList());
    // Falls back to the first format when ".flv" is not in the list, since findText returns -1.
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
    // With no device chosen the index is -1 and the format list is left empty.
    formatList = index < 0 ? QList<CaptureFormat>() : ListCaptureFormats(deviceList[index]);
    for (const CaptureFormat& f : formatList)
        formats->addItem(f.Description);
    // Start is enabled after every refill, including an empty one.
    start_->setEnabled(true);
}

QString TVideoCap::ChosenExt() const
{
    const QString entry = fileExt_->currentText();
    // The part before the last backslash: ".flv\Adobe Flash Video" gives ".flv". An entry without
    // a backslash is returned whole, because left(-1) keeps the entire string.
    return entry.left(entry.lastIndexOf('\\'));
}

void TVideoCap::SetOutputExtension(const QString& ext)
{
    const QString name = outputFile_->text();
    const QFileInfo info(name);
    // A name that is empty or ends in a slash has no file part and is left unchanged.
    if (info.fileName().isEmpty())
        return;
    const QString folder = name.left(name.size() - info.fileName().size());
    // "Capture/MyVideo-1.avi" with ".flv" becomes "Capture/MyVideo-1.flv". completeBaseName drops
    // only the last suffix, so "a.b.avi" keeps "a.b".
    outputFile_->setText(folder + info.completeBaseName() + ext);
}

void TVideoCap::FileExtChanged()
{
    settings_->ApplyFormatPresets(ChosenExt());
    // Both steps take the extension from the format entry just chosen.
    SetOutputExtension(ChosenExt());
}

void TVideoCap::ConvertToggled()
{
    const bool on = convert_->isChecked();
    // The format and its settings apply only when converting.
    fileExt_->setEnabled(on);
    settingsButton_->setEnabled(on);
    // With conversion off the file goes back to ".avi"; an empty field is left as it is.
    if (!outputFile_->text().trimmed().isEmpty())
        SetOutputExtension(on ? ChosenExt() : QString(".avi"));
}
