#pragma once
#include <QList>
#include <QMap>
#include <QString>

// A device the capture engine can record from, as libavdevice opens it:
// the input format ("v4l2", "x11grab", "pulse", "alsa", "lavfi") and the
// address it takes (a device node, a display, a source name).
struct CaptureDevice {
    QString Name;   // readable, for the lists
    QString Format;
    QString Address;
    bool IsVideo = true;
};

// One way of running a device: a readable description and the options
// handed to libavdevice when the device is opened ("video_size",
// "framerate", "input_format", "sample_rate", "channels").
struct CaptureFormat {
    QString Description;
    QMap<QString, QString> Options;
};

// Environment switch that adds a test-pattern camera and a test-tone
// microphone (lavfi sources) to the lists.
inline constexpr const char* kTestDevicesVariable = "CLIPFOLIO_TEST_DEVICES";

// V4L2 capture nodes by card name, the X11 screen when DISPLAY is set, then
// the test camera when switched on.
QList<CaptureDevice> ListVideoCaptureDevices();
// PulseAudio sources where a server answers, else ALSA capture devices,
// then the test microphone when switched on.
QList<CaptureDevice> ListAudioCaptureDevices();
// The formats a device offers; never empty for a device from the lists
// (a device that cannot be asked gets its defaults as one entry).
QList<CaptureFormat> ListCaptureFormats(const CaptureDevice& device);

// Registers libavdevice's inputs once per process.
void RegisterCaptureDevices();
