#pragma once
#include "core/convert/FfmpegHandles.h"

#include <QString>

#include <mutex>

// The AVI file a recording goes into, shared by the device workers: streams
// are added before Begin, packets written from any worker (one at a time),
// Finish writes the trailer once the workers are done.
class CaptureMuxer {
public:
    bool Open(const QString& file, QString* error);
    AVStream* AddStream(const AVCodecContext* encoder, QString* error);
    bool Begin(QString* error);
    // Takes the packet's contents; timestamps are in the encoder's time base.
    bool Write(AVPacket* packet, AVRational encoderTimeBase, AVStream* stream, QString* error);
    bool Finish(QString* error);
    bool NeedsGlobalHeader() const;

private:
    OutputContextPtr context_;
    QString file_;
    std::mutex lock_;
    bool begun_ = false;
};
