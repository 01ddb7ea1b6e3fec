/*
 * Runs one capture device end to end with FFmpeg. Open finds the input format and a decoder;
 * AddEncoder adds an encoder and a muxer stream when recording. Read and Process then run on two
 * threads joined by a bounded packet queue: Process decodes, hands each video frame to the
 * recorder's preview, puts pictures into frame-period slots, converts through a filter chain built
 * from the first frame, encodes and writes to the shared muxer. Worker failures go to the owner's
 * Fail, which sets the stopping flag that Read and the input's interrupt callback watch.
 */
#include "core/media/CaptureStream.h"

#include "core/media/CaptureMuxer.h"
#include "core/media/CaptureRecorder.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/pixdesc.h>
#include <libavutil/time.h>
}

namespace {
// code 0 means there is no FFmpeg error to add, so the text stands alone.
bool Failed(QString* error, const QString& text, int code = 0)
{
    *error = code ? text + ": " + AvErrorText(code) : text;
    return false;
}

// FFmpeg polls this during blocking input calls; a nonzero result aborts them, so setting the
// recorder's stopping_ frees a Read waiting on the device.
int InterruptWhenStopping(void* stopping) { return static_cast<std::atomic<bool>*>(stopping)->load(); }

// The listed test sources take their format in the address; the realtime
// filters pace them like a device. Any other lavfi address is a filter
// graph of its own.
QString TestSourceAddress(const CaptureDevice& device, const CaptureFormat& format)
{
    // Only these two names are rewritten; a video source with no options gives
    // "testsrc=size=640x480:rate=30,realtime".
    if (device.Address != "testsrc" && device.Address != "sine")
        return device.Address;
    if (device.IsVideo) {
        return QString("testsrc=size=%1:rate=%2,realtime")
            .arg(format.Options.value("video_size", "640x480"), format.Options.value("framerate", "30"));
    }
    const QString layout = format.Options.value("channels", "2") == "1" ? "mono" : "stereo";
    return QString("sine=frequency=440:sample_rate=%1,aformat=channel_layouts=%2,arealtime")
        .arg(format.Options.value("sample_rate", "44100"), layout);
}
} // namespace

CaptureStream::CaptureStream(CaptureRecorder& owner, CaptureDevice device, CaptureFormat format)
    : owner_(owner), device_(std::move(device)), format_(std::move(format))
{
}

CaptureStream::~CaptureStream() = default;

bool CaptureStream::Open(QString* error)
{
    RegisterCaptureDevices();
    const AVInputFormat* inputFormat = av_find_input_format(device_.Format.toUtf8().constData());
    if (!inputFormat)
        return Failed(error, "This FFmpeg cannot open " + device_.Format + " devices");
    AVFormatContext* context = avformat_alloc_context();
    if (!context)
        return Failed(error, "Out of memory");
    // The callback is in place before the open, so a stop also interrupts a device that hangs
    // while opening.
    context->interrupt_callback = {&InterruptWhenStopping, &owner_.stopping_};
    Dictionary options;
    QString address = device_.Address;
    if (device_.Format == "lavfi")
        address = TestSourceAddress(device_, format_);
    else {
        for (auto it = format_.Options.begin(); it != format_.Options.end(); ++it)
            options.Set(it.key().toUtf8().constData(), it.value());
    }
    // avformat_open_input frees the context when it fails.
    int ret = avformat_open_input(&context, address.toUtf8().constData(), inputFormat, options.Ref());
    if (ret < 0)
        return Failed(error, "Cannot open \"" + device_.Name + "\"", ret);
    input_.reset(context);
    streamIndex_ = av_find_best_stream(context, device_.IsVideo ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO, -1, -1,
                                       nullptr, 0);
    if (streamIndex_ < 0)
        return Failed(error, "\"" + device_.Name + "\" gives no " + (device_.IsVideo ? "picture" : "sound"));
    const AVCodecParameters* parameters = context->streams[streamIndex_]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec)
        return Failed(error, "No decoder for \"" + device_.Name + "\"");
    decoder_.reset(avcodec_alloc_context3(codec));
    if (!decoder_)
        return Failed(error, "Out of memory");
    ret = avcodec_parameters_to_context(decoder_.get(), parameters);
    if (ret >= 0)
        ret = avcodec_open2(decoder_.get(), codec, nullptr);
    // Sound devices may give a channel count without a layout; the filters
    // and encoders need one.
    if (ret >= 0 && !device_.IsVideo && decoder_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&decoder_->ch_layout, decoder_->ch_layout.nb_channels);
    return ret < 0 ? Failed(error, "Cannot decode \"" + device_.Name + "\"", ret) : true;
}

bool CaptureStream::AddEncoder(const QString& encoderName, CaptureMuxer& muxer, QString* error)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(encoderName.toUtf8().constData());
    if (!codec)
        return Failed(error, "This FFmpeg has no encoder " + encoderName);
    encoder_.reset(avcodec_alloc_context3(codec));
    if (!encoder_)
        return Failed(error, "Out of memory");
    if (muxer.NeedsGlobalHeader())
        encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (!(device_.IsVideo ? OpenVideoEncoder(codec, error) : OpenAudioEncoder(codec, error)))
        return false;
    output_ = muxer.AddStream(encoder_.get(), error);
    muxer_ = &muxer;
    return output_ != nullptr;
}

bool CaptureStream::OpenVideoEncoder(const AVCodec* codec, QString* error)
{
    const AVStream* stream = input_->streams[streamIndex_];
    // avg_frame_rate has a zero numerator when unknown; r_frame_rate is the fallback, then 30
    // frames per second.
    AVRational rate = stream->avg_frame_rate.num ? stream->avg_frame_rate : stream->r_frame_rate;
    if (!rate.num || !rate.den)
        rate = {30, 1};
    encoder_->width = decoder_->width;
    encoder_->height = decoder_->height;
    encoder_->sample_aspect_ratio = {1, 1};
    encoder_->framerate = rate;
    // One tick per frame: 30/1 gives a 1/30 time base, so frame slot n is pts n in the encoder.
    encoder_->time_base = av_inv_q(rate);
    // With an unknown source format, YUV 4:2:0 is the reference for choosing the closest format
    // the encoder offers.
    const AVPixelFormat source = decoder_->pix_fmt == AV_PIX_FMT_NONE ? AV_PIX_FMT_YUV420P : decoder_->pix_fmt;
    // Raw AVI pictures are stored as BGR rows.
    encoder_->pix_fmt = codec->pix_fmts ? avcodec_find_best_pix_fmt_of_list(codec->pix_fmts, source, 0, nullptr)
                                        : AV_PIX_FMT_BGR24;
    const int ret = avcodec_open2(encoder_.get(), codec, nullptr);
    return ret < 0 ? Failed(error, QString("Cannot start the encoder %1").arg(codec->name), ret) : true;
}

bool CaptureStream::OpenAudioEncoder(const AVCodec* codec, QString* error)
{
    int rate = decoder_->sample_rate;
    if (codec->supported_samplerates) {
        // Picks the supported rate nearest the device's: 44100 against {48000, 22050} gives 48000
        // (3900 away rather than 22050). The compare is strict, so on a tie the earlier rate
        // stays.
        int best = codec->supported_samplerates[0];
        for (const int* r = codec->supported_samplerates; *r; ++r) {
            if (std::abs(*r - rate) < std::abs(best - rate))
                best = *r;
        }
        rate = best;
    }
    encoder_->sample_rate = rate;
    // Audio pts count samples: HandleFrame sets each converted frame's pts to the running total
    // samplesOut_.
    encoder_->time_base = {1, rate};
    encoder_->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    int ret = av_channel_layout_copy(&encoder_->ch_layout, &decoder_->ch_layout);
    if (ret >= 0 && codec->ch_layouts) {
        bool offered = false;
        // The list ends with a layout of zero channels; when the device's layout is not in it, the
        // encoder's first layout is used and the filters remix to it.
        for (const AVChannelLayout* l = codec->ch_layouts; l->nb_channels; ++l)
            offered = offered || av_channel_layout_compare(l, &decoder_->ch_layout) == 0;
        if (!offered)
            ret = av_channel_layout_copy(&encoder_->ch_layout, &codec->ch_layouts[0]);
    }
    if (ret >= 0)
        ret = avcodec_open2(encoder_.get(), codec, nullptr);
    return ret < 0 ? Failed(error, QString("Cannot start the encoder %1").arg(codec->name), ret) : true;
}

void CaptureStream::Read(std::stop_token stop)
{
    while (!stop.stop_requested() && !owner_.stopping_) {
        PacketPtr packet(av_packet_alloc());
        if (!packet) {
            owner_.Fail("Out of memory");
            break;
        }
        const int ret = av_read_frame(input_.get(), packet.get());
        // EAGAIN means no packet yet, not an error; the loop tries again and rechecks both stop
        // conditions.
        if (ret == AVERROR(EAGAIN))
            continue;
        if (ret < 0) {
            // The device went away: the recording ends, and what came
            // before is still encoded and written.
            if (!owner_.stopping_ && !stop.stop_requested()) {
                QString error;
                Failed(&error, "\"" + device_.Name + "\" stopped", ret);
                owner_.Fail(error);
            }
            break;
        }
        if (packet->stream_index == streamIndex_)
            Queue(std::move(packet));
    }
    // Set under the lock and notified so Process, waiting in Dequeue, wakes and drains what is
    // left.
    const std::lock_guard guard(queueLock_);
    readEnded_ = true;
    queueChanged_.notify_all();
}

void CaptureStream::Queue(PacketPtr packet)
{
    // About a second of pictures; beyond that the packet is dropped, as a
    // camera drops pictures when its buffers are full.
    constexpr size_t kMostQueued = 32;
    const std::lock_guard guard(queueLock_);
    // When 32 packets are already waiting, this one is not kept and goes out of scope here.
    if (queue_.size() < kMostQueued)
        queue_.push_back(std::move(packet));
    queueChanged_.notify_all();
}

PacketPtr CaptureStream::Dequeue()
{
    std::unique_lock guard(queueLock_);
    // Returns null only when Read has ended and the queue is empty, which is what ends Process's
    // loop.
    queueChanged_.wait(guard, [this] { return !queue_.empty() || readEnded_; });
    if (queue_.empty())
        return nullptr;
    PacketPtr packet = std::move(queue_.front());
    queue_.pop_front();
    return packet;
}

void CaptureStream::Process()
{
    QString error;
    bool ok = true;
    while (PacketPtr packet = Dequeue()) {
        if (!(ok = Decode(packet.get(), &error)))
            break;
    }
    // A null frame drains the encoder so its buffered packets reach the muxer; this runs only when
    // recording and only after decoding ended without error.
    if (ok && encoder_)
        ok = Encode(nullptr, &error);
    if (!ok)
        owner_.Fail(error);
}

bool CaptureStream::Decode(AVPacket* packet, QString* error)
{
    int ret = avcodec_send_packet(decoder_.get(), packet);
    if (ret < 0 && ret != AVERROR(EAGAIN))
        return Failed(error, "Cannot decode \"" + device_.Name + "\"", ret);
    FramePtr frame(av_frame_alloc());
    while (frame && (ret = avcodec_receive_frame(decoder_.get(), frame.get())) >= 0) {
        const bool handled = HandleFrame(frame.get(), error);
        av_frame_unref(frame.get());
        if (!handled)
            return false;
    }
    // Receive ends with EAGAIN when the decoder needs more input, the usual way out of the loop.
    return ret == AVERROR(EAGAIN) || ret == AVERROR_EOF ? true : Failed(error, "Cannot decode", ret);
}

bool CaptureStream::HandleFrame(AVFrame* frame, QString* error)
{
    const AVRational inputBase = input_->streams[streamIndex_]->time_base;
    // When best_effort_timestamp is missing, firstPts_ and the position stay as they were.
    const int64_t pts = frame->best_effort_timestamp;
    if (pts != AV_NOPTS_VALUE) {
        if (firstPts_ == AV_NOPTS_VALUE)
            firstPts_ = pts;
        // Position is relative to the first stamped frame: with a 1/90000 base, pts 180000 after a
        // first of 90000 gives 1000 ms.
        positionMs_ = av_rescale_q(pts - firstPts_, inputBase, {1, 1000});
    }
    if (device_.IsVideo)
        owner_.SetPicture(frame);
    else if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&frame->ch_layout, frame->ch_layout.nb_channels);
    if (!encoder_)
        return true;
    if (device_.IsVideo) {
        // AVI keeps one picture per frame period: a late picture leaves a
        // gap the muxer fills, an early one is dropped.
        const int64_t slot = pts == AV_NOPTS_VALUE
                                 ? lastVideoPts_ + 1
                                 : av_rescale_q_rnd(pts - firstPts_, inputBase, encoder_->time_base,
                                                    AVRounding(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
        // With encoder base 1/30 and input base 1/1000, pts 1033 after the first rounds 30.99 to
        // slot 31; a later frame that also lands on 31 fails slot <= lastVideoPts_ and is skipped.
        // A frame without pts takes lastVideoPts_ + 1.
        if (slot <= lastVideoPts_ || FallenBehind(pts, inputBase))
            return true;
        // The frame's pts is replaced by its slot, so pictures reach the encoder with increasing
        // pts in its own time base.
        lastVideoPts_ = slot;
        frame->pts = slot;
    }
    // The chain is built from the first frame that reaches here, so its source size and format are
    // fixed from then on.
    if (!filter_.Graph && !BuildFilter(frame, error))
        return false;
    int ret = av_buffersrc_add_frame_flags(filter_.Source, frame, AV_BUFFERSRC_FLAG_KEEP_REF);
    if (ret < 0)
        return Failed(error, "Cannot convert the picture or sound", ret);
    FramePtr converted(av_frame_alloc());
    while (converted && (ret = av_buffersink_get_frame(filter_.Sink, converted.get())) >= 0) {
        if (!device_.IsVideo) {
            // Audio pts come from the converted samples, not the device: two 1024-sample frames
            // get pts 0 and 1024 in the 1/rate base.
            converted->pts = samplesOut_;
            samplesOut_ += converted->nb_samples;
        }
        const bool encoded = Encode(converted.get(), error);
        av_frame_unref(converted.get());
        if (!encoded)
            return false;
    }
    return ret == AVERROR(EAGAIN) || ret == AVERROR_EOF ? true : Failed(error, "Cannot convert", ret);
}

bool CaptureStream::FallenBehind(int64_t pts, AVRational inputBase)
{
    // Pictures keep their place in the file by their time stamps, so a
    // picture read late (after a busy moment of the machine) is still in
    // time; one read later than a camera's buffers would hold is dropped,
    // so that a recording that cannot keep up stays near real time and the
    // muxer fills the gap.
    constexpr int64_t kMostLateUs = 500000;
    const int64_t now = av_gettime_relative();
    // The wall clock starts with the first picture, so lateness compares elapsed real time with
    // elapsed stream time.
    if (startClock_ == AV_NOPTS_VALUE || pts == AV_NOPTS_VALUE)
        startClock_ = now;
    // 2.0 s of wall time against a frame stamped 1.4 s after the first gives 600000 µs late,
    // beyond the limit, so the frame is dropped.
    const int64_t lateUs = (now - startClock_) - av_rescale_q(pts - firstPts_, inputBase, {1, 1000000});
    return lateUs > kMostLateUs;
}

bool CaptureStream::BuildFilter(const AVFrame* frame, QString* error)
{
    if (device_.IsVideo) {
        // The source is described by the first frame; its time base is the encoder's, since the
        // frame pts already hold slots.
        const QString source = QString("video_size=%1x%2:pix_fmt=%3:time_base=%4/%5:pixel_aspect=1/1")
                                   .arg(frame->width)
                                   .arg(frame->height)
                                   .arg(frame->format)
                                   .arg(encoder_->time_base.num)
                                   .arg(encoder_->time_base.den);
        const QString chain = QString("scale=%1:%2,format=pix_fmts=%3")
                                  .arg(encoder_->width)
                                  .arg(encoder_->height)
                                  .arg(av_get_pix_fmt_name(encoder_->pix_fmt));
        return BuildFilterChain(filter_, "buffer", source, "buffersink", chain, false, error);
    }
    const QString source = QString("sample_rate=%1:sample_fmt=%2:channel_layout=%3:time_base=1/%1")
                               .arg(frame->sample_rate)
                               .arg(av_get_sample_fmt_name(AVSampleFormat(frame->format)))
                               .arg(ChannelLayout::NameOf(frame->ch_layout));
    const QString chain = QString("aresample=%1,aformat=sample_fmts=%2:channel_layouts=%3")
                              .arg(encoder_->sample_rate)
                              .arg(av_get_sample_fmt_name(encoder_->sample_fmt))
                              .arg(ChannelLayout::NameOf(encoder_->ch_layout));
    if (!BuildFilterChain(filter_, "abuffer", source, "abuffersink", chain, false, error))
        return false;
    // Encoders with a fixed frame size need exactly that many samples per frame; the sink regroups
    // the samples to that size.
    if (encoder_->frame_size && !(encoder_->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE))
        av_buffersink_set_frame_size(filter_.Sink, encoder_->frame_size);
    return true;
}

bool CaptureStream::Encode(AVFrame* frame, QString* error)
{
    // A null frame starts draining; AVERROR_EOF on send means the encoder was already drained and
    // is tolerated.
    int ret = avcodec_send_frame(encoder_.get(), frame);
    if (ret < 0 && ret != AVERROR_EOF)
        return Failed(error, QString("Cannot encode with %1").arg(encoder_->codec->name), ret);
    PacketPtr packet(av_packet_alloc());
    while (packet && (ret = avcodec_receive_packet(encoder_.get(), packet.get())) >= 0) {
        // Write takes the packet's contents, so the same packet is reused for each receive.
        if (!muxer_->Write(packet.get(), encoder_->time_base, output_, error))
            return false;
    }
    return ret == AVERROR(EAGAIN) || ret == AVERROR_EOF ? true : Failed(error, "Cannot encode", ret);
}
