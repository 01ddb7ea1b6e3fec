#pragma once
#include "core/convert/FfmpegHandles.h"
#include "core/convert/FilterChain.h"
#include "core/media/CaptureDevices.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stop_token>

class CaptureMuxer;
class CaptureRecorder;

// One device of a recording: reads it, decodes, hands video pictures to
// the recorder's preview and, when encoding, converts, encodes and writes
// to the muxer. Set up on the owner's thread; then Read and Process run on
// two workers, so that a slow moment of the encoder does not make the
// device wait (the queue between them holds what a camera's buffers would).
class CaptureStream {
public:
    CaptureStream(CaptureRecorder& owner, CaptureDevice device, CaptureFormat format);
    ~CaptureStream();
    CaptureStream(const CaptureStream&) = delete;
    CaptureStream& operator=(const CaptureStream&) = delete;

    bool Open(QString* error);
    bool AddEncoder(const QString& encoderName, CaptureMuxer& muxer, QString* error);
    // Reads the device until stop is requested or the device fails.
    void Read(std::stop_token stop);
    // Decodes and encodes what Read queues until Read has ended and the
    // queue is empty; flushes the encoder last.
    void Process();
    int64_t PositionMs() const { return positionMs_; }

private:
    bool OpenVideoEncoder(const AVCodec* codec, QString* error);
    bool OpenAudioEncoder(const AVCodec* codec, QString* error);
    void Queue(PacketPtr packet);
    PacketPtr Dequeue();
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
    std::mutex queueLock_; // guards queue_ and readEnded_
    std::condition_variable queueChanged_;
    std::deque<PacketPtr> queue_;
    bool readEnded_ = false;
};
