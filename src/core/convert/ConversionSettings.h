#pragma once
#include "core/convert/OutputOptions.h"

#include <QString>
#include <QStringList>

// The control values of the conversion settings dialog as a plain record:
// list entries and typed texts as shown, check boxes as flags. The dialog
// binds its widgets to this record; every rule lives here.
inline const QString NoChange = QStringLiteral("<No Change>");
inline const QString IgnoreTarget = QStringLiteral("<Ignore>");

struct ConversionSettings {
    QString TargetType = IgnoreTarget; // "<Ignore>", "vcd", "svcd", "dvd"
    QString NormType = "auto";         // "auto", "pal", "ntsc"
    QString VideoEncoder = NoChange;
    QString FrameSizeW = NoChange;
    QString FrameSizeH = NoChange;
    QString AspectRatio = NoChange;
    QString FrameRate = NoChange;      // typed
    QString VideoBitrate = NoChange;   // typed, kbit/s
    bool EnableVideo = true;
    QString AudioEncoder = NoChange;
    bool VolumeChecked = false;
    QString Volume = "255";
    bool ChannelsChecked = false;
    QString Channels = "2";
    QString SampleRate = NoChange;     // typed, Hz
    QString AudioBitrate = NoChange;   // typed, kbit/s
    bool EnableAudio = true;

    // Every control back to its default.
    void Reset() { *this = ConversionSettings(); }
    // The norm list is enabled only while a target is chosen.
    bool NormEnabled() const { return TargetType != IgnoreTarget; }
    // Choosing a frame width or height, with the linking rule applied.
    void ChooseFrameWidth(const QString& value);
    void ChooseFrameHeight(const QString& value);
};

// The choices of the no-typing lists and the suggestions of the typed ones.
const QStringList& TargetTypeChoices();
const QStringList& NormTypeChoices();
const QStringList& VideoEncoderChoices(); // "<No Change>" first
const QStringList& AudioEncoderChoices(); // "<No Change>" first
const QStringList& FrameSizeChoices();    // "<No Change>", 64 to 1984 by 16
const QStringList& AspectRatioChoices();
const QStringList& FrameRateChoices();
const QStringList& SampleRateChoices();

// The controls read into a fresh record (FileName, FileExt and ExtOptions
// are the owner's to set).
TOutputOptions ReadOutputOptions(const ConversionSettings& settings);
// A record shown in the controls; values not covered keep their current text.
void ShowOutputOptions(ConversionSettings& settings, const TOutputOptions& options);
