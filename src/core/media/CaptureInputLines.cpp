/*
 * Routes input-line listing and selection to the PulseAudio or ALSA code by the device's input
 * format; InputLinesOfSoundSystem returns that router unless a test object was set with
 * SetInputLinesForTesting.
 */
#include "core/media/CaptureInputLines.h"

#include <QRegularExpression>

namespace {
class SoundSystemInputLines : public CaptureInputLines {
public:
    QList<CaptureInputLine> Lines(const CaptureDevice& device, QString* error) override
    {
        if (device.Format == "pulse")
            return PulseInputLines(device.Address, error);
        if (device.Format == "alsa")
            return AlsaInputLines(AlsaMixerName(device.Address), error);
        return {};
    }
    bool Select(const CaptureDevice& device, const CaptureInputLine& line, QString* error) override
    {
        if (device.Format == "pulse")
            return SelectPulseInputLine(device.Address, line.Port, error);
        if (device.Format == "alsa")
            return SelectAlsaInputLine(AlsaMixerName(device.Address), line.Port, error);
        *error = "\"" + device.Name + "\" has no input lines";
        return false;
    }
};

CaptureInputLines* testLines = nullptr;
} // namespace

CaptureInputLines& InputLinesOfSoundSystem()
{
    static SoundSystemInputLines system;
    return testLines ? *testLines : system;
}

void SetInputLinesForTesting(CaptureInputLines* lines) { testLines = lines; }

int EnabledInputLine(const QList<CaptureInputLine>& lines)
{
    // Searched from the end, so when several lines report enabled the last one wins; -1 means none
    // is.
    for (int i = int(lines.size()) - 1; i >= 0; --i) {
        if (lines[i].Enabled)
            return i;
    }
    return -1;
}

QString AlsaMixerName(const QString& deviceAddress)
{
    // An ALSA address names its card as CARD=<name> ("plughw:CARD=PCH,DEV=0" gives "hw:CARD=PCH")
    // or by number ("hw:1,0" gives "hw:1"); anything else uses the default mixer.
    static const QRegularExpression card("(?:^|[:,])CARD=([^,]+)");
    static const QRegularExpression number("^(?:plug)?hw:(\\d+)");
    if (const auto match = card.match(deviceAddress); match.hasMatch())
        return "hw:CARD=" + match.captured(1);
    if (const auto match = number.match(deviceAddress); match.hasMatch())
        return "hw:" + match.captured(1);
    return "default";
}
