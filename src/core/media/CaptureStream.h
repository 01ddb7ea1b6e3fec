#pragma once
#include "core/convert/FfmpegHandles.h"
#include "core/convert/FilterChain.h"
#include "core/media/CaptureDevices.h"

#include <QString>

#include <atomic>
#include <stop_token>

class CaptureMuxer;
class CaptureRecorder;

// One device of a recording: reads it, decodes, hands video pictures to
// the recorder's preview and, when encoding, converts, encodes and writes
// to the muxer. Set up on the owner's thread; Run on one worker.
class CaptureStream {
public:
    CaptureStream(CaptureRecorder& owner, CaptureDevice device, CaptureFormat format);
    ~CaptureStream();
    CaptureStream(const CaptureStream&) = delete;
    CaptureStream& operator=(const CaptureStream&) = delete;

    bool Open(QString* error);
    bool AddEncoder(const QString& encoderName, CaptureMuxer& muxer, QString* error);
    // Until stop is requested or the device fails; flushes the encoder last.
    void Run(std::stop_token stop);
    int64_t PositionMs() const { return positionMs_; }

private:
    bool OpenVideoEncoder(const AVCodec* codec, QString* error);
    bool OpenAudioEncoder(const AVCodec* codec, QString* error);
    bool Decode(AVPacket* packet, QString* error);
    bool HandleFrame(AVFrame* frame, QString* error);
    bool FallenBehind(int64_t pts, AVRational inputBase);
    bool BuildFilter(const AVFrame* frame, QString* error);
    bool Encode(AVFrame* frame, QString* error);

    CaptureRecorder& owner_;
    CaptureDevice device_;
    CaptureFormat format_;
    InputContextPtr input_;
    int streamIndex_ = -1;
    CodecContextPtr decoder_;
    CodecContextPtr encoder_;
    CaptureMuxer* muxer_ = nullptr;
    AVStream* output_ = nullptr;
    FilterChain filter_;
    int64_t firstPts_ = AV_NOPTS_VALUE;
    int64_t lastVideoPts_ = -1;
    int64_t startClock_ = AV_NOPTS_VALUE; // microseconds, when the first picture came
    int64_t samplesOut_ = 0;
    std::atomic<int64_t> positionMs_{0};
};
