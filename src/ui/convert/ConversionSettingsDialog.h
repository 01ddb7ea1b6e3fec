#pragma once
#include "core/convert/ConversionSettings.h"
#include "core/convert/OutputOptions.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TImageEx;

// "Convert Video Advanced Setting": how one output is converted. Its owner
// (the add task dialog, the capture window) creates it hidden, shows it
// without blocking, resets it and applies presets when its output format
// changes, and reads it when the user confirms. The controls show a
// ConversionSettings record; the rules are the record's. UI thread only.
class TForm_VCS : public QDialog {
    Q_OBJECT
public:
    explicit TForm_VCS(QWidget* owner = nullptr);

    // The control values, and showing values in the controls. A value that
    // is not an entry of a list without typing leaves it without selection.
    ConversionSettings Settings() const;
    void SetSettings(const ConversionSettings& settings);

    // btnDefault: every control back to its default.
    void ResetToDefaults();
    // Reset, then what the output format with this extension needs.
    void ApplyFormatPresets(const QString& ext);
    TOutputOptions ReadOptions() const;
    // Shows a task's options (after reset and presets).
    void ShowOptions(const TOutputOptions& options);

    QComboBox* TargetTypeList() const { return targetType_; }
    QComboBox* NormTypeList() const { return normType_; }
    QComboBox* VideoEncoderList() const { return videoEncoder_; }
    QComboBox* FrameWidthList() const { return frameW_; }
    QComboBox* FrameHeightList() const { return frameH_; }
    QComboBox* AspectRatioList() const { return aspect_; }
    QComboBox* FrameRateList() const { return frameRate_; }
    QComboBox* VideoBitrateList() const { return videoBitrate_; }
    QComboBox* AudioEncoderList() const { return audioEncoder_; }
    QComboBox* SampleRateList() const { return sampleRate_; }
    QComboBox* AudioBitrateList() const { return audioBitrate_; }
    QCheckBox* VolumeBox() const { return volume_; }
    QLineEdit* VolumeField() const { return volumeField_; }
    QCheckBox* ChannelsBox() const { return channels_; }
    QLineEdit* ChannelsField() const { return channelsField_; }
    QCheckBox* EnableVideoBox() const { return enableVideo_; }
    QCheckBox* EnableAudioBox() const { return enableAudio_; }
    QPushButton* DefaultButton() const { return default_; }
    TImageEx* OkButton() const { return ok_; }
    TImageEx* CloseButton() const { return close_; }

private:
    QWidget* BuildVideoFormat();
    QWidget* BuildVideoSettings();
    QWidget* BuildAudioSettings();
    void ApplyTargetRule();
    void ChooseFrameSize(bool width, const QString& value);

    QComboBox* targetType_;
    QLabel* normLabel_;
    QComboBox* normType_;
    QComboBox* videoEncoder_;
    QComboBox* frameW_;
    QComboBox* frameH_;
    QComboBox* aspect_;
    QComboBox* frameRate_;
    QComboBox* videoBitrate_;
    QCheckBox* enableVideo_;
    QComboBox* audioEncoder_;
    QCheckBox* volume_;
    QLineEdit* volumeField_;
    QCheckBox* channels_;
    QLineEdit* channelsField_;
    QComboBox* sampleRate_;
    QComboBox* audioBitrate_;
    QCheckBox* enableAudio_;
    QPushButton* default_;
    TImageEx* ok_;
    TImageEx* close_;
};
