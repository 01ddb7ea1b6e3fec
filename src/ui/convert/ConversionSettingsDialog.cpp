/*
 * Builds the conversion settings dialog below a skinned title, as three groups: video format,
 * video settings and audio settings. Settings reads every control into a ConversionSettings record
 * and SetSettings writes one back. Reset, format presets and task options all build a record and
 * pass it through SetSettings: a fresh default record, presets for an extension, or the current
 * values with options laid over them. The norm-type enabling and the pairing of frame width with
 * frame height are decided by the record and only displayed here. The hidden Default button and
 * the enable-video and enable-audio boxes still take part in reading and writing.
 */
#include "ui/convert/ConversionSettingsDialog.h"

#include "core/convert/OutputFormats.h"
#include "ui/app/DialogTitle.h"
#include "ui/app/ImageEx.h"
#include "ui/app/KeyboardAccess.h"
#include "ui/app/ListControls.h"
#include "ui/app/WindowSkin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The fixed dialog size. The body fills the height left below the title bar.
constexpr int kWidth = 430;
constexpr int kHeight = 486;
// The two bitrate lists start with this single entry.
const QStringList kNoChangeOnly = {NoChange};

QLabel* Note(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Number fields start disabled. The matching checkbox enables them through its toggled connection.
QLineEdit* NumberField(const QString& text, QWidget* parent)
{
    auto* field = new QLineEdit(text, parent);
    field->setFixedWidth(60);
    field->setEnabled(false);
    return field;
}
} // namespace

// ResetToDefaults runs last, after every control exists, because SetSettings writes to all of
// them.
TForm_VCS::TForm_VCS(QWidget* owner) : QDialog(owner)
{
    auto* skin = new WindowSkin(this, 6, 1);
    setFixedSize(kWidth, kHeight);
    close_ = AddDialogTitle(*skin, this, "Convert Video Advanced Setting");

    auto* body = new QWidget(this);
    body->setGeometry(0, kDialogTitleHeight, kWidth, kHeight - kDialogTitleHeight);
    // Dragging the body moves the window as well as the title bar.
    skin->AddDragHandle(body);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(12, 8, 12, 10);
    layout->addWidget(BuildVideoFormat());
    layout->addWidget(BuildVideoSettings());
    layout->addWidget(BuildAudioSettings());
    layout->addStretch();

    auto* buttons = new QHBoxLayout;
    default_ = new QPushButton("Default", body);
    // Hidden, yet its click still resets the dialog when triggered programmatically.
    default_->hide();
    ok_ = skin->AddButton(body, "btnOK", {0, 0, 98, 22});
    ok_->setFixedSize(98, 22);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(default_, &QPushButton::clicked, this, &TForm_VCS::ResetToDefaults);
    // Hides a dialog shown without blocking; ends a modal one.
    connect(ok_, &TImageEx::Clicked, this, &QDialog::accept);
    SetDefaultButton(this, ok_);
    // The title's close cross rejects, while OK accepts. For a dialog shown without blocking, both
    // just hide it.
    connect(close_, &TImageEx::Clicked, this, &QDialog::reject);
    ResetToDefaults();
}

QWidget* TForm_VCS::BuildVideoFormat()
{
    auto* group = new QGroupBox("Video Format");
    auto* grid = new QGridLayout(group);
    targetType_ = MakeList(group, TargetTypeChoices(), false);
    normType_ = MakeList(group, NormTypeChoices(), false);
    normLabel_ = Note("Norm Type", group);
    grid->addWidget(Note("Target Type", group), 0, 0);
    grid->addWidget(targetType_, 0, 1);
    grid->addWidget(normLabel_, 0, 2);
    grid->addWidget(normType_, 0, 3);
    // A change of target type re-evaluates whether the norm type can be chosen.
    connect(targetType_, &QComboBox::currentIndexChanged, this, &TForm_VCS::ApplyTargetRule);
    return group;
}

QWidget* TForm_VCS::BuildVideoSettings()
{
    auto* group = new QGroupBox(" Video Settings");
    auto* grid = new QGridLayout(group);
    videoEncoder_ = MakeList(group, VideoEncoderChoices(), false);
    frameW_ = MakeList(group, FrameSizeChoices(), false);
    frameH_ = MakeList(group, FrameSizeChoices(), false);
    aspect_ = MakeList(group, AspectRatioChoices(), false);
    frameRate_ = MakeList(group, FrameRateChoices(), true);
    videoBitrate_ = MakeList(group, kNoChangeOnly, true);
    enableVideo_ = new QCheckBox("Enable Video", group);
    enableVideo_->hide();

    grid->addWidget(Note("Video Encoder", group), 0, 0);
    grid->addWidget(videoEncoder_, 0, 1, 1, 2);
    grid->addWidget(Note("Frame Size (W,H)", group), 1, 0);
    grid->addWidget(frameW_, 1, 1);
    grid->addWidget(frameH_, 1, 2);
    grid->addWidget(Note("Aspect Ratio", group), 2, 0);
    grid->addWidget(aspect_, 2, 1);
    grid->addWidget(Note("(W : H)", group), 2, 2);
    grid->addWidget(Note("Frame Rate", group), 3, 0);
    grid->addWidget(frameRate_, 3, 1);
    grid->addWidget(Note("FPS", group), 3, 2);
    grid->addWidget(Note("Video Bitrate", group), 4, 0);
    grid->addWidget(videoBitrate_, 4, 1);
    grid->addWidget(Note("KBPS", group), 4, 2);

    // activated fires only on a user's choice, not on setCurrentIndex. The ShowInList calls inside
    // ChooseFrameSize and SetSettings therefore do not start the pairing again.
    connect(frameW_, &QComboBox::activated, this, [this] { ChooseFrameSize(true, frameW_->currentText()); });
    connect(frameH_, &QComboBox::activated, this, [this] { ChooseFrameSize(false, frameH_->currentText()); });
    return group;
}

QWidget* TForm_VCS::BuildAudioSettings()
{
    auto* group = new QGroupBox("Audio Settings");
    auto* grid = new QGridLayout(group);
    audioEncoder_ = MakeList(group, AudioEncoderChoices(), false);
    volume_ = new QCheckBox("Volume", group);
    volumeField_ = NumberField("255", group);
    channels_ = new QCheckBox("Channels", group);
    channelsField_ = NumberField("2", group);
    sampleRate_ = MakeList(group, SampleRateChoices(), true);
    audioBitrate_ = MakeList(group, kNoChangeOnly, true);
    enableAudio_ = new QCheckBox("Enable Audio", group);
    enableAudio_->hide();

    grid->addWidget(Note("Audio Encoder", group), 0, 0);
    grid->addWidget(audioEncoder_, 0, 1, 1, 2);
    grid->addWidget(volume_, 1, 0);
    grid->addWidget(volumeField_, 1, 1);
    grid->addWidget(Note("(1-255)", group), 1, 2);
    grid->addWidget(channels_, 2, 0);
    grid->addWidget(channelsField_, 2, 1);
    grid->addWidget(Note("(1-2)", group), 2, 2);
    grid->addWidget(Note("Sample Rate", group), 3, 0);
    grid->addWidget(sampleRate_, 3, 1);
    grid->addWidget(Note("Hz", group), 3, 2);
    grid->addWidget(Note("Audio Bitrate", group), 4, 0);
    grid->addWidget(audioBitrate_, 4, 1);
    grid->addWidget(Note("KBPS", group), 4, 2);

    // toggled fires only on a change of state. Each field's enabled state therefore tracks its
    // checkbox from the unchecked, disabled start.
    connect(volume_, &QCheckBox::toggled, volumeField_, &QWidget::setEnabled);
    connect(channels_, &QCheckBox::toggled, channelsField_, &QWidget::setEnabled);
    return group;
}

// Reads every control, including hidden boxes and the text of disabled number fields, so the
// record round-trips exactly through SetSettings.
ConversionSettings TForm_VCS::Settings() const
{
    ConversionSettings s;
    s.TargetType = ListText(targetType_);
    s.NormType = ListText(normType_);
    s.VideoEncoder = ListText(videoEncoder_);
    s.FrameSizeW = ListText(frameW_);
    s.FrameSizeH = ListText(frameH_);
    s.AspectRatio = ListText(aspect_);
    s.FrameRate = ListText(frameRate_);
    s.VideoBitrate = ListText(videoBitrate_);
    s.EnableVideo = enableVideo_->isChecked();
    s.AudioEncoder = ListText(audioEncoder_);
    s.VolumeChecked = volume_->isChecked();
    s.Volume = volumeField_->text();
    s.ChannelsChecked = channels_->isChecked();
    s.Channels = channelsField_->text();
    s.SampleRate = ListText(sampleRate_);
    s.AudioBitrate = ListText(audioBitrate_);
    s.EnableAudio = enableAudio_->isChecked();
    return s;
}

// Checkboxes are set before the number fields, and their toggled connections enable or disable
// those fields. ApplyTargetRule is called directly because setting an unchanged target index emits
// no signal.
void TForm_VCS::SetSettings(const ConversionSettings& s)
{
    ShowInList(targetType_, s.TargetType);
    ShowInList(normType_, s.NormType);
    ShowInList(videoEncoder_, s.VideoEncoder);
    ShowInList(frameW_, s.FrameSizeW);
    ShowInList(frameH_, s.FrameSizeH);
    ShowInList(aspect_, s.AspectRatio);
    ShowInList(frameRate_, s.FrameRate);
    ShowInList(videoBitrate_, s.VideoBitrate);
    enableVideo_->setChecked(s.EnableVideo);
    ShowInList(audioEncoder_, s.AudioEncoder);
    ShowInList(sampleRate_, s.SampleRate);
    ShowInList(audioBitrate_, s.AudioBitrate);
    volume_->setChecked(s.VolumeChecked);
    channels_->setChecked(s.ChannelsChecked);
    enableAudio_->setChecked(s.EnableAudio);
    volumeField_->setText(s.Volume);
    channelsField_->setText(s.Channels);
    ApplyTargetRule();
}

void TForm_VCS::ResetToDefaults()
{
    SetSettings(ConversionSettings());
}

// Starts from a default record, so no value the user set earlier survives a format change, except
// what the presets themselves supply.
void TForm_VCS::ApplyFormatPresets(const QString& ext)
{
    ConversionSettings settings;
    FormatPresets(settings, ext);
    SetSettings(settings);
}

TOutputOptions TForm_VCS::ReadOptions() const
{
    return ReadOutputOptions(Settings());
}

// Starts from the values now showing rather than from defaults. Anything the options do not set
// keeps the reset and presets applied before.
void TForm_VCS::ShowOptions(const TOutputOptions& options)
{
    ConversionSettings settings = Settings();
    ShowOutputOptions(settings, options);
    SetSettings(settings);
}

void TForm_VCS::ApplyTargetRule()
{
    // The enabled state of the norm label and list is derived from a fresh read of all controls,
    // so it always matches the target type showing.
    const bool enabled = Settings().NormEnabled();
    normLabel_->setEnabled(enabled);
    normType_->setEnabled(enabled);
}

// The record decides both sizes from the chosen one, and only the two frame lists are written
// back. For example, choosing a width can change the height list, while every other control stays
// as it is.
void TForm_VCS::ChooseFrameSize(bool width, const QString& value)
{
    ConversionSettings settings = Settings();
    width ? settings.ChooseFrameWidth(value) : settings.ChooseFrameHeight(value);
    ShowInList(frameW_, settings.FrameSizeW);
    ShowInList(frameH_, settings.FrameSizeH);
}
