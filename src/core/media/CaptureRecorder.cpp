/*
 * Runs a recording or a preview. Start builds one CaptureStream per device and, when an output
 * file is given, opens the AVI muxer and adds an encoder per stream; then it starts a reader and a
 * processor thread for each stream. Stop joins the threads, finishes the file and reports the
 * first device failure. Streams call back through Fail and SetPicture from their workers, sharing
 * picture_ and failure_ under lock_. CurrentPicture converts the latest frame to BGRA on the
 * caller's thread with a cached scaler under its own mutex.
 */
#include "core/media/CaptureRecorder.h"

#include "core/media/CaptureMuxer.h"
#include "core/media/CaptureStream.h"

extern "C" {
#include <libswscale/swscale.h>
}

CaptureRecorder::CaptureRecorder(Handlers handlers) : handlers_(std::move(handlers)) {}

CaptureRecorder::~CaptureRecorder()
{
    // Stop joins the workers first, since they still reach this object through Fail and
    // SetPicture.
    Stop();
    sws_freeContext(scaler_);
}

bool CaptureRecorder::Start(const CaptureSettings& settings, QString* error)
{
    Stop();
    // The previous Stop left stopping_ set; it is cleared before any stream opens so the interrupt
    // callback and the Read loops run again.
    stopping_ = false;
    {
        const std::lock_guard guard(lock_);
        failure_.clear();
        picture_.reset();
    }
    const bool recording = !settings.OutputFile.isEmpty();
    streams_.push_back(std::make_unique<CaptureStream>(*this, settings.Video, settings.VideoFormat));
    // A preview has no use for sound.
    if (recording && settings.Audio)
        streams_.push_back(std::make_unique<CaptureStream>(*this, *settings.Audio, settings.AudioFormat));
    bool ok = true;
    for (auto& stream : streams_)
        ok = ok && stream->Open(error);
    if (ok && recording) {
        muxer_ = std::make_unique<CaptureMuxer>();
        ok = muxer_->Open(settings.OutputFile, error);
        // Stream 0 is always the video device, so the index picks the encoder: with sound, index 1
        // gets AudioEncoder.
        for (size_t i = 0; ok && i < streams_.size(); ++i)
            ok = streams_[i]->AddEncoder(i == 0 ? settings.VideoEncoder : settings.AudioEncoder, *muxer_, error);
        ok = ok && muxer_->Begin(error);
    }
    if (!ok) {
        streams_.clear();
        muxer_.reset();
        return false;
    }
    for (auto& stream : streams_) {
        // The reader watches its stop token and stopping_; the processor watches neither and ends
        // once the reader has ended and the queue is empty, so it still encodes and flushes what
        // was read before the stop.
        workers_.emplace_back([s = stream.get()](std::stop_token stop) { s->Read(stop); });
        workers_.emplace_back([s = stream.get()] { s->Process(); });
    }
    return true;
}

bool CaptureRecorder::Stop(QString* error)
{
    stopping_ = true;
    workers_.clear(); // asks each worker to stop and joins it
    QString reason;
    // Finish runs only after every worker has joined, so no packet is written after the trailer.
    bool ok = !muxer_ || muxer_->Finish(&reason);
    streams_.clear();
    muxer_.reset();
    {
        // A device's failure is the cause; a trailer that then cannot be
        // written (a full disk) only follows from it.
        const std::lock_guard guard(lock_);
        if (!failure_.isEmpty()) {
            reason = failure_;
            ok = false;
        }
        failure_.clear();
    }
    if (!ok && error)
        *error = reason;
    return ok;
}

int64_t CaptureRecorder::PositionMs() const
{
    int64_t position = 0;
    for (const auto& stream : streams_)
        position = std::max(position, stream->PositionMs());
    return position;
}

CapturePicture CaptureRecorder::CurrentPicture() const
{
    FramePtr frame;
    {
        const std::lock_guard guard(lock_);
        if (!picture_)
            return {};
        frame.reset(av_frame_clone(picture_.get()));
    }
    if (!frame)
        return {};
    CapturePicture picture{frame->width, frame->height, {}};
    picture.Pixels = QByteArray(qsizetype(picture.Width) * picture.Height * 4, Qt::Uninitialized);
    uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(picture.Pixels.data())};
    const int strides[4] = {picture.Width * 4};
    const std::lock_guard guard(scalerLock_);
    scaler_ = sws_getCachedContext(scaler_, frame->width, frame->height, AVPixelFormat(frame->format), picture.Width,
                                   picture.Height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler_ || sws_scale(scaler_, frame->data, frame->linesize, 0, frame->height, planes, strides) <= 0)
        return {};
    return picture;
}

void CaptureRecorder::Fail(const QString& reason)
{
    {
        const std::lock_guard guard(lock_);
        if (!failure_.isEmpty())
            return;
        failure_ = reason;
    }
    // One device failing ends the recording: the others stop too.
    stopping_ = true;
    if (handlers_.OnFailure)
        handlers_.OnFailure(reason);
}

void CaptureRecorder::SetPicture(const AVFrame* frame)
{
    FramePtr reference(av_frame_clone(frame));
    if (!reference)
        return;
    {
        const std::lock_guard guard(lock_);
        picture_ = std::move(reference);
    }
    if (handlers_.OnPicture)
        handlers_.OnPicture();
}
