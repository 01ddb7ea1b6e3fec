/*
 * Builds the device and format lists the capture engine offers, from libavdevice's source listings
 * plus fixed entries. Video devices come from the v4l2 input's listing, the X11 screen when
 * DISPLAY is set and x11grab exists, and a lavfi test source when the environment switch is "1";
 * audio comes from pulse, falling back to alsa only when pulse lists nothing. ListCaptureFormats
 * chooses by input format: V4L2 nodes are queried with ioctls, other devices get fixed option
 * sets. Both listing functions call RegisterCaptureDevices before any lookup.
 */
#include "core/media/CaptureDevices.h"

extern "C" {
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
}

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <mutex>

void RegisterCaptureDevices()
{
    // call_once keeps registration to a single run even when several threads list devices at the
    // same time.
    static std::once_flag once;
    std::call_once(once, [] { avdevice_register_all(); });
}

namespace {
bool TestDevicesOn() { return qEnvironmentVariable(kTestDevicesVariable) == "1"; }

// The sources libavdevice reports for an input format, or none when the
// format is missing or its system (a sound server) does not answer.
QList<CaptureDevice> ListedSources(const char* format, bool video)
{
    QList<CaptureDevice> devices;
    const AVInputFormat* input = av_find_input_format(format);
    AVDeviceInfoList* list = nullptr;
    // A missing format or failed listing yields no devices rather than an error, which lets the
    // audio list fall back from pulse to alsa.
    if (!input || avdevice_list_input_sources(input, nullptr, nullptr, &list) < 0 || !list)
        return devices;
    for (int i = 0; i < list->nb_devices; ++i) {
        const AVDeviceInfo* info = list->devices[i];
        const QString address = QString::fromUtf8(info->device_name);
        const QString description = QString::fromUtf8(info->device_description);
        devices.append(CaptureDevice{description.isEmpty() ? address : description, format, address, video});
    }
    avdevice_free_list_devices(&list);
    return devices;
}

class DeviceNode {
public:
    // O_NONBLOCK keeps the open from waiting on the device; on failure fd_ is negative and every
    // Ask returns false.
    explicit DeviceNode(const QString& path) : fd_(open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK)) {}
    ~DeviceNode()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    DeviceNode(const DeviceNode&) = delete;
    DeviceNode& operator=(const DeviceNode&) = delete;
    template <typename T> bool Ask(unsigned long request, T* value) const
    {
        return fd_ >= 0 && ioctl(fd_, request, value) == 0;
    }

private:
    int fd_;
};

// libavdevice's name for a V4L2 pixel format, empty when it has none here.
QString InputFormatName(uint32_t fourcc)
{
    switch (fourcc) {
    case V4L2_PIX_FMT_YUYV: return "yuyv422";
    case V4L2_PIX_FMT_UYVY: return "uyvy422";
    case V4L2_PIX_FMT_YUV420: return "yuv420p";
    case V4L2_PIX_FMT_NV12: return "nv12";
    case V4L2_PIX_FMT_RGB24: return "rgb24";
    case V4L2_PIX_FMT_BGR24: return "bgr24";
    case V4L2_PIX_FMT_GREY: return "gray";
    case V4L2_PIX_FMT_MJPEG: return "mjpeg";
    case V4L2_PIX_FMT_H264: return "h264";
    default: return {};
    }
}

QString FrameSizeText(uint32_t width, uint32_t height) { return QString("%1 x %2").arg(width).arg(height); }

// Pixel formats x discrete frame sizes x discrete rates of a camera.
QList<CaptureFormat> V4l2Formats(const QString& node)
{
    QList<CaptureFormat> formats;
    const DeviceNode device(node);
    v4l2_fmtdesc format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // Each VIDIOC_ENUM_* loop counts index up from 0 until the driver refuses it, which ends that
    // enumeration.
    for (format.index = 0; device.Ask(VIDIOC_ENUM_FMT, &format); ++format.index) {
        const QString inputFormat = InputFormatName(format.pixelformat);
        // Pixel formats with no libavdevice name are skipped, since they could not be passed as
        // input_format.
        if (inputFormat.isEmpty())
            continue;
        v4l2_frmsizeenum size{};
        size.pixel_format = format.pixelformat;
        // Only discrete sizes are listed; a stepwise or continuous size range ends the loop at
        // once.
        for (size.index = 0; device.Ask(VIDIOC_ENUM_FRAMESIZES, &size) && size.type == V4L2_FRMSIZE_TYPE_DISCRETE;
             ++size.index) {
            const uint32_t width = size.discrete.width;
            const uint32_t height = size.discrete.height;
            v4l2_frmivalenum rate{};
            rate.pixel_format = format.pixelformat;
            rate.width = width;
            rate.height = height;
            for (rate.index = 0; device.Ask(VIDIOC_ENUM_FRAMEINTERVALS, &rate) && rate.type == V4L2_FRMIVAL_TYPE_DISCRETE;
                 ++rate.index) {
                // A V4L2 frame interval is seconds per frame, so the rate is denominator over
                // numerator: an interval of 1/30 gives framerate "30/1" and "30 fps".
                const QString fps = QString("%1/%2").arg(rate.discrete.denominator).arg(rate.discrete.numerator);
                const double perSecond = double(rate.discrete.denominator) / rate.discrete.numerator;
                formats.append(CaptureFormat{QString("%1, %2, %3 fps")
                                    .arg(QString::fromUtf8(reinterpret_cast<const char*>(format.description)),
                                         FrameSizeText(width, height), QString::number(perSecond, 'g', 4)),
                                {{"input_format", inputFormat},
                                 {"video_size", QString("%1x%2").arg(width).arg(height)},
                                 {"framerate", fps}}});
            }
        }
    }
    // A camera that cannot be queried, or offers nothing usable, still gets one entry with no
    // options, so the list is never empty.
    if (formats.isEmpty())
        formats.append(CaptureFormat{"Device default", {}});
    return formats;
}

QList<CaptureFormat> SizedVideoFormats(const QList<std::pair<QString, int>>& sizes)
{
    QList<CaptureFormat> formats;
    for (const auto& [size, rate] : sizes) {
        // The option keeps the size as given ("640x480") while the description spaces it ("640 x
        // 480, 30 fps").
        CaptureFormat format{QString("%1, %2 fps").arg(QString(size).replace('x', " x "), QString::number(rate)),
                             {{"video_size", size}, {"framerate", QString::number(rate)}}};
        formats.append(format);
    }
    return formats;
}

QList<CaptureFormat> SoundFormats()
{
    QList<CaptureFormat> formats;
    for (const auto& [rate, channels] : {std::pair{44100, 2}, {48000, 2}, {22050, 1}, {11025, 1}}) {
        // Every sound format is 16-bit; only rate and channel count become options, e.g. "48000
        // Hz, 16 bit, stereo".
        formats.append(CaptureFormat{QString("%1 Hz, 16 bit, %2").arg(rate).arg(channels == 2 ? "stereo" : "mono"),
                        {{"sample_rate", QString::number(rate)}, {"channels", QString::number(channels)}}});
    }
    return formats;
}
} // namespace

QList<CaptureDevice> ListVideoCaptureDevices()
{
    RegisterCaptureDevices();
    QList<CaptureDevice> devices;
    // libavdevice's own list checks each node for the capture capability.
    for (const CaptureDevice& camera : ListedSources("v4l2", true))
        devices.append(camera);
    const QString display = qEnvironmentVariable("DISPLAY");
    if (!display.isEmpty() && av_find_input_format("x11grab"))
        devices.append(CaptureDevice{QString("Screen (%1)").arg(display), "x11grab", display, true});
    if (TestDevicesOn())
        devices.append(CaptureDevice{"Test Pattern Camera", "lavfi", "testsrc", true});
    return devices;
}

QList<CaptureDevice> ListAudioCaptureDevices()
{
    RegisterCaptureDevices();
    QList<CaptureDevice> devices = ListedSources("pulse", false);
    if (devices.isEmpty()) {
        // ALSA's "null" device only makes silence.
        devices = ListedSources("alsa", false);
        devices.removeIf([](const CaptureDevice& d) { return d.Address == "null"; });
    }
    if (TestDevicesOn())
        devices.append(CaptureDevice{"Test Tone Microphone", "lavfi", "sine", false});
    return devices;
}

QList<CaptureFormat> ListCaptureFormats(const CaptureDevice& device)
{
    if (device.Format == "v4l2")
        return V4l2Formats(device.Address);
    if (device.Format == "x11grab") {
        // These two entries set only the rate and no video_size, unlike the sized entries appended
        // after them.
        QList<CaptureFormat> formats{{"Full screen, 15 fps", {{"framerate", "15"}}},
                                     {"Full screen, 30 fps", {{"framerate", "30"}}}};
        formats += SizedVideoFormats({{"1280x720", 15}, {"640x480", 30}});
        return formats;
    }
    // Other video devices, such as the lavfi test pattern, get fixed sizes; everything that is not
    // video gets the sound formats.
    if (device.IsVideo)
        return SizedVideoFormats({{"640x480", 30}, {"320x240", 15}, {"1280x720", 30}});
    return SoundFormats();
}
