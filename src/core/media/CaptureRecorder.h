#pragma once
#include "core/convert/FfmpegHandles.h"
#include "core/media/CaptureDevices.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// What a recording takes: a video device (required) and a sound device
// (optional), each with its format; the AVI file to write and the encoders
// by FFmpeg name. An empty output file previews without writing anything.
struct CaptureSettings {
    CaptureDevice Video;
    CaptureFormat VideoFormat;
    std::optional<CaptureDevice> Audio;
    CaptureFormat AudioFormat;
    QString OutputFile;
    QString VideoEncoder = "rawvideo";
    QString AudioEncoder = "pcm_s16le";
};

// A picture from the preview, 32-bit 0xffRRGGBB pixels row by row (the
// layout of QImage::Format_RGB32); null when there is none yet.
struct CapturePicture {
    int Width = 0;
    int Height = 0;
    QByteArray Pixels;
    bool IsNull() const { return Pixels.isEmpty(); }
};

class CaptureStream;
class CaptureMuxer;
struct SwsContext;

// Records from capture devices into an AVI file on worker threads the
// recorder owns (two per device, joined by Stop and the destructor).
// Start, Stop, PositionMs and the destructor belong to one thread;
// CurrentPicture may be called from any.
class CaptureRecorder {
public:
    // Both arrive on a worker thread: a new preview picture is ready, or a
    // device failed (the library's reason); after a failure the recording
    // has ended and Stop still has to be called to finish the file.
    struct Handlers {
        std::function<void()> OnPicture;
        std::function<void(const QString& reason)> OnFailure;
    };
    explicit CaptureRecorder(Handlers handlers = {});
    ~CaptureRecorder();
    CaptureRecorder(const CaptureRecorder&) = delete;
    CaptureRecorder& operator=(const CaptureRecorder&) = delete;

    // Opens the devices and the output and starts the workers; false with
    // the reason in *error when a device or encoder refuses (nothing runs).
    bool Start(const CaptureSettings& settings, QString* error);
    // Ends the workers, flushes the encoders and writes the file's trailer;
    // false with the reason when that or a worker failed. Harmless when
    // nothing runs.
    bool Stop(QString* error = nullptr);
    bool Running() const { return !workers_.empty(); }

    // Time recorded so far, in milliseconds.
    int64_t PositionMs() const;
    // The latest picture at full size. Converted here, on the caller's
    // thread, so that pictures nobody looks at cost the recording nothing.
    CapturePicture CurrentPicture() const;

private:
    friend class CaptureStream;
    void Fail(const QString& reason);
    // Takes a reference to the frame.
    void SetPicture(const AVFrame* frame);

    Handlers handlers_;
    std::atomic<bool> stopping_{false};
    std::unique_ptr<CaptureMuxer> muxer_;
    std::vector<std::unique_ptr<CaptureStream>> streams_;
    std::vector<std::jthread> workers_;
    mutable std::mutex lock_; // guards picture_ and failure_
    FramePtr picture_;
    QString failure_;
    mutable std::mutex scalerLock_;
    mutable SwsContext* scaler_ = nullptr;
};
