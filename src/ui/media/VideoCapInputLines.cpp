// The capture window's "Audio Input Line" list: the chosen microphone's
// input lines as the sound system reports them, and choosing one at Start.
#include "ui/media/VideoCap.h"

#include "core/app/Log.h"
#include "core/media/CaptureInputLines.h"

#include <QComboBox>

void TVideoCap::ListInputLines()
{
    inputLines_->clear();
    inputLineList_.clear();
    const int device = audioDevices_->currentIndex();
    if (device < 0)
        return;
    QString error;
    inputLineList_ = InputLinesOfSoundSystem().Lines(audioDeviceList_[device], &error);
    if (!error.isEmpty())
        AddLogLine("Capture: " + error);
    for (const CaptureInputLine& line : inputLineList_)
        inputLines_->addItem(line.Name);
    inputLines_->setCurrentIndex(EnabledInputLine(inputLineList_));
}

void TVideoCap::SelectInputLine()
{
    const int device = audioDevices_->currentIndex();
    const int line = inputLines_->currentIndex();
    if (device < 0 || line < 0)
        return;
    QString error;
    if (!InputLinesOfSoundSystem().Select(audioDeviceList_[device], inputLineList_[line], &error))
        AddLogLine("Capture: " + error);
}
