/*
 * Wraps an FFmpeg AVI output context for one recording. Open allocates the context, AddStream
 * copies each encoder's parameters into a new stream, and Begin opens the file and writes the
 * header, so every stream must be added before Begin. Write interleaves packets from several
 * workers under one mutex, and Finish writes the trailer and closes the file. Each failure returns
 * false with the text plus FFmpeg's error message in *error.
 */
#include "core/media/CaptureMuxer.h"

#include <QFile>

namespace {
// Always returns false, so callers can return it directly; code is a negative FFmpeg error code.
bool Failed(QString* error, const QString& text, int code)
{
    *error = text + ": " + AvErrorText(code);
    return false;
}
} // namespace

bool CaptureMuxer::Open(const QString& file, QString* error)
{
    AVFormatContext* context = nullptr;
    const int ret = avformat_alloc_output_context2(&context, nullptr, "avi", nullptr);
    if (ret < 0)
        return Failed(error, "Cannot make an AVI file", ret);
    context_.reset(context);
    file_ = file;
    return true;
}

bool CaptureMuxer::NeedsGlobalHeader() const { return context_->oformat->flags & AVFMT_GLOBALHEADER; }

AVStream* CaptureMuxer::AddStream(const AVCodecContext* encoder, QString* error)
{
    AVStream* stream = avformat_new_stream(context_.get(), nullptr);
    if (!stream) {
        *error = "Out of memory";
        return nullptr;
    }
    const int ret = avcodec_parameters_from_context(stream->codecpar, encoder);
    if (ret < 0) {
        Failed(error, "Cannot add a stream to the AVI file", ret);
        return nullptr;
    }
    // Write reads stream->time_base on every call, so it follows any change the header writing
    // makes to it.
    stream->time_base = encoder->time_base;
    return stream;
}

bool CaptureMuxer::Begin(QString* error)
{
    int ret = avio_open(&context_->pb, QFile::encodeName(file_).constData(), AVIO_FLAG_WRITE);
    if (ret < 0)
        return Failed(error, "Cannot write \"" + file_ + "\"", ret);
    ret = avformat_write_header(context_.get(), nullptr);
    if (ret < 0)
        return Failed(error, "Cannot write the AVI header", ret);
    begun_ = true;
    return true;
}

bool CaptureMuxer::Write(AVPacket* packet, AVRational encoderTimeBase, AVStream* stream, QString* error)
{
    packet->stream_index = stream->index;
    av_packet_rescale_ts(packet, encoderTimeBase, stream->time_base);
    // Rescaling touches only this packet, so the lock covers just the shared output context that
    // several workers write to.
    const std::lock_guard guard(lock_);
    const int ret = av_interleaved_write_frame(context_.get(), packet);
    return ret < 0 ? Failed(error, "Cannot write \"" + file_ + "\"", ret) : true;
}

bool CaptureMuxer::Finish(QString* error)
{
    // begun_ is cleared before the trailer is written, so a second call does nothing even when
    // this one failed.
    if (!begun_)
        return true;
    begun_ = false;
    int ret = av_write_trailer(context_.get());
    if (ret < 0)
        return Failed(error, "Cannot finish \"" + file_ + "\"", ret);
    ret = avio_closep(&context_->pb);
    return ret < 0 ? Failed(error, "Cannot finish \"" + file_ + "\"", ret) : true;
}
