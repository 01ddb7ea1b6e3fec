#pragma once
#include "core/media/CaptureDevices.h"

#include <QList>
#include <QString>

// An input of a microphone the sound system can switch to: a PulseAudio
// source port ("Microphone", "Line In") or an ALSA capture source of the
// card's mixer. Port is what the sound system needs to select it again.
struct CaptureInputLine {
    QString Name;
    QString Port;
    bool Enabled = false;
};

// The sound system's input lines of a sound capture device. Called on the
// UI thread; each call asks the sound system afresh (a few milliseconds).
class CaptureInputLines {
public:
    virtual ~CaptureInputLines() = default;
    // The device's lines in the sound system's order; empty when it has
    // none or cannot be asked (then *error says why).
    virtual QList<CaptureInputLine> Lines(const CaptureDevice& device, QString* error) = 0;
    // Makes the line the device's capture input; false with the reason.
    virtual bool Select(const CaptureDevice& device, const CaptureInputLine& line, QString* error) = 0;
};

// The process's input lines: PulseAudio's for "pulse" devices, ALSA's for
// "alsa" devices, none for the others. Tests put their own in place.
CaptureInputLines& InputLinesOfSoundSystem();
// nullptr puts the sound system's back.
void SetInputLinesForTesting(CaptureInputLines* lines);

// The line shown as chosen: the last enabled one, -1 when none is.
int EnabledInputLine(const QList<CaptureInputLine>& lines);

// The ALSA control device holding the mixer of a capture device's card:
// "hw:CARD=X" for "...:CARD=X,...", "hw:N" for "hw:N,M"/"plughw:N", else
// "default".
QString AlsaMixerName(const QString& deviceAddress);

// The two sound systems' lines, for InputLinesOfSoundSystem.
QList<CaptureInputLine> PulseInputLines(const QString& source, QString* error);
bool SelectPulseInputLine(const QString& source, const QString& port, QString* error);
QList<CaptureInputLine> AlsaInputLines(const QString& mixer, QString* error);
bool SelectAlsaInputLine(const QString& mixer, const QString& port, QString* error);
