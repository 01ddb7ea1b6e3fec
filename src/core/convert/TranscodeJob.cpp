#include "core/convert/TranscodeJob.h"

#include "core/convert/EncoderNeeds.h"
#include "core/convert/FilterChain.h"
#include "core/convert/FrameQueue.h"
#include "core/convert/MediaInput.h"
#include "core/convert/PendingOutput.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/channel_layout.h>
#include <libavutil/cpu.h>
#include <libavutil/intreadwrite.h>
#include <libavutil/pixdesc.h>
}

#include <QFile>

#include <chrono>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
constexpr auto ProgressInterval = std::chrono::milliseconds(500);
// Decoded frames the decoding thread may run ahead by; each queued picture
// keeps one of the decoder's buffers alive.
constexpr size_t DecodedFramesAhead = 3;

// One input stream on its way to the output.
struct Pipeline {
    AVStream* Input = nullptr;
    bool IsVideo = false;
    CodecContextPtr Decoder;
    FilterChain Filters;
    CodecContextPtr Encoder;
    AVStream* Output = nullptr;
    int64_t StartOffset = 0;             // input start time, in the input stream's time base
    AVRational SourceTimeBase{0, 1};     // of the frames given to the filters
    int64_t NextSamplePts = AV_NOPTS_VALUE; // where the next sound frame starts, in SourceTimeBase
    int64_t LastPts = AV_NOPTS_VALUE;    // last pts given to the encoder
    int64_t LastDts = AV_NOPTS_VALUE;    // last dts given to the muxer
    int64_t EndTimeMs = 0;               // end of the last packet written
};

class Transcoder {
public:
    Transcoder(const OutputPlan& plan, const std::atomic<bool>& stop, const JobReports& reports)
        : plan_(plan), stop_(stop), reports_(reports)
    {
    }
    JobOutcome Run(InputContextPtr opened, const QString& inputPath, const QString& inputFormat);

private:
    bool Fail(const QString& text, int code = 0)
    {
        error_ = code ? text + ": " + AvErrorText(code) : text;
        return false;
    }
    bool Open(InputContextPtr opened, const QString& inputPath, const QString& inputFormat);
    bool OpenDecoder(Pipeline& p);
    bool OpenVideo(Pipeline& p);
    bool OpenAudio(Pipeline& p);
    bool OpenAudioAs(Pipeline& p, const ChannelLayout& inputLayout, const AVChannelLayout& layout, int sampleRate);
    // Says what was changed from what was asked, so that the encoder or
    // the muxer takes it.
    void Changed(const QString& text)
    {
        if (reports_.Changed)
            reports_.Changed(text);
    }
    bool BuildGraph(Pipeline& p, const char* source, const QString& sourceArgs, const char* sink,
                    const QString& chain, bool scales);
    bool OpenEncoder(Pipeline& p, Dictionary options);
    bool Convert();
    QString DecodeAll(FrameQueue& queue);
    QString Decode(int pipeline, const AVPacket* packet, FrameQueue& queue);
    bool Filter(Pipeline& p, AVFrame* frame);
    bool Encode(Pipeline& p, AVFrame* frame);
    void Report(bool force);

    const OutputPlan& plan_;
    const std::atomic<bool>& stop_;
    const JobReports& reports_;
    InputContextPtr input_;
    PendingOutput file_{plan_.FileName}; // outlives output_, which closes it
    OutputContextPtr output_;
    std::vector<Pipeline> pipelines_;
    std::vector<int> pipelineOfStream_;
    FramePtr filtered_{av_frame_alloc()};
    PacketPtr encoded_{av_packet_alloc()};
    QString error_;
    Clock::time_point started_ = Clock::now();
    Clock::time_point lastReport_ = started_;
    int64_t frames_ = 0;
    int64_t packetsWritten_ = 0;
    double quality_ = 0;
};

int InterruptWhenStopped(void* stop)
{
    return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

bool Transcoder::Open(InputContextPtr opened, const QString& inputPath, const QString& inputFormat)
{
    const AVIOInterruptCB interrupt{InterruptWhenStopped, const_cast<std::atomic<bool>*>(&stop_)};
    if (opened) {
        input_ = std::move(opened);
        input_->interrupt_callback = interrupt;
    } else {
        QString error;
        input_ = OpenMediaInput(inputPath, inputFormat, &interrupt, &error);
        if (!input_)
            return Fail(error);
    }
    QString error;
    if (!file_.Reserve(&error))
        return Fail(error);
    AVFormatContext* raw = nullptr;
    const QByteArray fileName = QFile::encodeName(file_.TemporaryPath());
    int ret = avformat_alloc_output_context2(&raw, plan_.Format, nullptr, fileName.constData());
    if (ret < 0)
        return Fail("Cannot create the output", ret);
    output_.reset(raw);
    output_->max_delay = int(0.7 * AV_TIME_BASE);

    pipelineOfStream_.assign(input_->nb_streams, -1);
    for (const auto& [index, isVideo] : {std::pair{plan_.Video.InputStream, true}, {plan_.Audio.InputStream, false}}) {
        if (index < 0 || unsigned(index) >= input_->nb_streams)
            continue;
        Pipeline& p = pipelines_.emplace_back();
        p.Input = input_->streams[index];
        p.IsVideo = isVideo;
        if (input_->start_time != AV_NOPTS_VALUE)
            p.StartOffset = av_rescale_q(input_->start_time, AV_TIME_BASE_Q, p.Input->time_base);
        if (!OpenDecoder(p) || !(isVideo ? OpenVideo(p) : OpenAudio(p)))
            return false;
        pipelineOfStream_[index] = int(pipelines_.size() - 1);
    }
    if (pipelines_.empty())
        return Fail("The input has no stream to convert");

    if (!(output_->oformat->flags & AVFMT_NOFILE)) {
        ret = avio_open2(&output_->pb, fileName.constData(), AVIO_FLAG_WRITE, nullptr, nullptr);
        if (ret < 0)
            return Fail("Cannot write " + plan_.FileName, ret);
    }
    Dictionary muxerOptions = plan_.MuxerOptions;
    ret = avformat_write_header(output_.get(), muxerOptions.Ref());
    if (ret < 0)
        return Fail("Cannot write the header of " + plan_.FileName, ret);
    if (!muxerOptions.Empty() && reports_.Log)
        reports_.Log(LogInfo, QString("Option %1 not used by the %2 format")
                                  .arg(muxerOptions.FirstKey(), output_->oformat->name));
    return true;
}

bool Transcoder::OpenDecoder(Pipeline& p)
{
    const AVCodec* decoder = avcodec_find_decoder(p.Input->codecpar->codec_id);
    if (!decoder)
        return Fail(QString("No decoder for ") + avcodec_get_name(p.Input->codecpar->codec_id));
    p.Decoder.reset(avcodec_alloc_context3(decoder));
    if (!p.Decoder)
        return Fail("Out of memory");
    int ret = avcodec_parameters_to_context(p.Decoder.get(), p.Input->codecpar);
    if (ret < 0)
        return Fail("Cannot set up the decoder", ret);
    p.Decoder->pkt_timebase = p.Input->time_base;
    if (p.IsVideo)
        p.Decoder->framerate = av_guess_frame_rate(input_.get(), p.Input, nullptr);
    // Decoding has a thread of its own while the job's thread filters and
    // encodes, so one core is left to the latter. Every extra frame thread
    // holds a decoder context and another picture in flight: on two cores a
    // single decoding thread is as fast and uses less memory.
    Dictionary options;
    options.Set("threads", std::max(1, av_cpu_count() - 1));
    ret = avcodec_open2(p.Decoder.get(), decoder, options.Ref());
    if (ret < 0)
        return Fail(QString("Cannot open the ") + decoder->name + " decoder", ret);
    return true;
}

bool Transcoder::BuildGraph(Pipeline& p, const char* source, const QString& sourceArgs, const char* sink,
                            const QString& chain, bool scales)
{
    QString error;
    return BuildFilterChain(p.Filters, source, sourceArgs, sink, chain, scales, &error) || Fail(error);
}

QString RateText(AVRational rate)
{
    return rate.den == 1 ? QString::number(rate.num) : QString("%1/%2").arg(rate.num).arg(rate.den);
}

bool Transcoder::OpenVideo(Pipeline& p)
{
    const VideoPlan& v = plan_.Video;
    const AVCodecContext& d = *p.Decoder;
    const AVPixelFormat inputFormat =
        d.pix_fmt != AV_PIX_FMT_NONE ? d.pix_fmt : AVPixelFormat(p.Input->codecpar->format);
    if (inputFormat == AV_PIX_FMT_NONE || d.width <= 0 || d.height <= 0)
        return Fail("The input's picture format is unknown");
    p.SourceTimeBase = p.Input->time_base;
    const AVRational sar = d.sample_aspect_ratio.num ? d.sample_aspect_ratio : AVRational{0, 1};
    AVRational inputRate = d.framerate.num ? d.framerate : AVRational{25, 1};
    const QString sourceArgs =
        QString::asprintf("video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=%d/%d:frame_rate=%d/%d", d.width,
                          d.height, int(inputFormat), p.Input->time_base.num, p.Input->time_base.den, sar.num, sar.den,
                          inputRate.num, inputRate.den);
    QStringList chain;
    const int align = EncoderSizeAlignment(v.Encoder);
    const int askedWidth = v.Width ? v.Width : d.width;
    const int askedHeight = v.Height ? v.Height : d.height;
    int width = askedWidth;
    int height = askedHeight;
    if (!v.Width)
        EncoderStandardSize(v.Encoder, width, height);
    width = std::max(align, width / align * align);
    height = std::max(align, height / align * align);
    if (width != askedWidth || height != askedHeight)
        Changed(QString("The %1 encoder takes no %2x%3 picture; using %4x%5")
                    .arg(v.Encoder->name).arg(askedWidth).arg(askedHeight).arg(width).arg(height));
    if (width != d.width || height != d.height)
        chain << QString("scale=%1:%2:flags=bicubic").arg(width).arg(height);
    const AVRational askedRate = v.FrameRate.num ? v.FrameRate : inputRate;
    const AVRational rate = EncoderFrameRate(v.Encoder, askedRate);
    if (av_cmp_q(rate, askedRate) != 0)
        Changed(QString("The %1 encoder takes no frame rate of %2; using %3")
                    .arg(v.Encoder->name, RateText(askedRate), RateText(rate)));
    // Containers that count frames rather than time them get gaps in the
    // input's picture times filled, so that the length stays right.
    const bool constantRate = !(output_->oformat->flags & (AVFMT_VARIABLE_FPS | AVFMT_NOTIMESTAMPS));
    if (av_cmp_q(rate, inputRate) != 0 || constantRate)
        chain << QString("fps=%1/%2").arg(rate.num).arg(rate.den);
    if (v.AspectRatio.num)
        chain << QString("setdar=%1/%2").arg(v.AspectRatio.num).arg(v.AspectRatio.den);
    const QString formats = EncoderPixelFormats(v.Encoder, v.PixelFormat, inputFormat);
    if (!formats.isEmpty())
        chain << "format=pix_fmts=" + formats;
    const bool scales = width != d.width || height != d.height
                        || (!formats.isEmpty() && formats != av_get_pix_fmt_name(inputFormat));
    if (!BuildGraph(p, "buffer", sourceArgs, "buffersink", chain.join(','), scales))
        return false;

    p.Encoder.reset(avcodec_alloc_context3(v.Encoder));
    if (!p.Encoder)
        return Fail("Out of memory");
    AVCodecContext& e = *p.Encoder;
    e.width = av_buffersink_get_w(p.Filters.Sink);
    e.height = av_buffersink_get_h(p.Filters.Sink);
    e.pix_fmt = AVPixelFormat(av_buffersink_get_format(p.Filters.Sink));
    e.sample_aspect_ratio = av_buffersink_get_sample_aspect_ratio(p.Filters.Sink);
    e.framerate = rate;
    e.time_base = av_inv_q(rate);
    return OpenEncoder(p, v.Options);
}

bool Transcoder::OpenAudio(Pipeline& p)
{
    const AudioPlan& a = plan_.Audio;
    const AVCodecContext& d = *p.Decoder;
    // Decoders that do not know the speaker positions get the usual layout
    // for their channel count.
    ChannelLayout inputLayout;
    int ret = 0;
    if (d.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(inputLayout.Get(), d.ch_layout.nb_channels);
    else
        ret = av_channel_layout_copy(inputLayout.Get(), &d.ch_layout);
    if (ret < 0)
        return Fail("Cannot read the input's sound layout", ret);
    if (d.sample_rate <= 0 || d.sample_fmt == AV_SAMPLE_FMT_NONE || inputLayout.Value().nb_channels <= 0)
        return Fail("The input's sound format is unknown");
    ChannelLayout wanted;
    if (a.Channels > 0)
        av_channel_layout_default(wanted.Get(), a.Channels);
    const AVChannelLayout& asked = a.Channels > 0 ? wanted.Value() : inputLayout.Value();
    ChannelLayout layout;
    ret = EncoderChannelLayout(a.Encoder, asked, layout.Get());
    if (ret < 0)
        return Fail("Cannot choose the sound layout", ret);
    if (av_channel_layout_compare(&layout.Value(), &asked) != 0)
        Changed(QString("The %1 encoder takes no %2 sound; using %3")
                    .arg(a.Encoder->name, ChannelLayout::NameOf(asked), layout.Name()));
    const int askedRate = a.SampleRate > 0 ? a.SampleRate : d.sample_rate;
    const int sampleRate = EncoderSampleRate(a.Encoder, askedRate);
    if (sampleRate != askedRate)
        Changed(QString("The %1 encoder takes no sample rate of %2 Hz; using %3 Hz")
                    .arg(a.Encoder->name).arg(askedRate).arg(sampleRate));
    if (OpenAudioAs(p, inputLayout, layout.Value(), sampleRate))
        return true;
    // Encoders that list no layouts may still refuse many channels: the
    // nearest counts they may take are tried before giving up.
    const QString refusal = error_;
    for (int channels : {2, 1}) {
        if (channels >= layout.Value().nb_channels)
            continue;
        ChannelLayout fewer;
        av_channel_layout_default(fewer.Get(), channels);
        if (OpenAudioAs(p, inputLayout, fewer.Value(), sampleRate)) {
            Changed(QString("The %1 encoder refused %2 sound; using %3")
                        .arg(a.Encoder->name, layout.Name(), fewer.Name()));
            return true;
        }
    }
    return Fail(refusal);
}

// Builds the sound filters for this layout and rate and opens the encoder.
bool Transcoder::OpenAudioAs(Pipeline& p, const ChannelLayout& inputLayout, const AVChannelLayout& layout,
                             int sampleRate)
{
    const AudioPlan& a = plan_.Audio;
    const AVCodecContext& d = *p.Decoder;
    // Sound is timed in samples: a coarser input time base (MP3 in AVI
    // counts whole MP3 frames) cannot place the encoder's frames exactly,
    // and rounded times would run backwards.
    p.SourceTimeBase = AVRational{1, d.sample_rate};
    const QString sourceArgs =
        QString::asprintf("time_base=1/%d:sample_rate=%d:sample_fmt=%s:channel_layout=", d.sample_rate,
                          d.sample_rate, av_get_sample_fmt_name(d.sample_fmt))
        + inputLayout.Name();
    QStringList chain;
    if (a.Volume >= 0)
        chain << QString("volume=%1").arg(a.Volume / 256.0);
    QString format = QString("aformat=sample_rates=%1:channel_layouts=%2").arg(sampleRate).arg(ChannelLayout::NameOf(layout));
    const QString sampleFormats = EncoderSampleFormats(a.Encoder);
    if (!sampleFormats.isEmpty())
        format += ":sample_fmts=" + sampleFormats;
    chain << format;
    if (!BuildGraph(p, "abuffer", sourceArgs, "abuffersink", chain.join(','), false))
        return false;

    p.Encoder.reset(avcodec_alloc_context3(a.Encoder));
    if (!p.Encoder)
        return Fail("Out of memory");
    AVCodecContext& e = *p.Encoder;
    e.sample_fmt = AVSampleFormat(av_buffersink_get_format(p.Filters.Sink));
    e.sample_rate = av_buffersink_get_sample_rate(p.Filters.Sink);
    int ret = av_buffersink_get_ch_layout(p.Filters.Sink, &e.ch_layout);
    if (ret < 0)
        return Fail("Cannot read the sound layout", ret);
    e.time_base = AVRational{1, e.sample_rate};
    if (!OpenEncoder(p, a.Options))
        return false;
    if (!(a.Encoder->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) && e.frame_size > 0)
        av_buffersink_set_frame_size(p.Filters.Sink, unsigned(e.frame_size));
    return true;
}

bool Transcoder::OpenEncoder(Pipeline& p, Dictionary options)
{
    AVCodecContext& e = *p.Encoder;
    if (output_->oformat->flags & AVFMT_GLOBALHEADER)
        e.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (!options.Get("threads"))
        options.Set("threads", "auto");
    if (e.codec->capabilities & AV_CODEC_CAP_EXPERIMENTAL)
        e.strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
    // A failed open clears e.codec.
    const AVCodec* encoder = e.codec;
    int ret = avcodec_open2(&e, encoder, options.Ref());
    if (ret < 0)
        return Fail(QString("Cannot open the ") + encoder->name + " encoder", ret);
    if (!options.Empty() && reports_.Log)
        reports_.Log(LogInfo, QString("Option %1 not used by the %2 encoder").arg(options.FirstKey(), encoder->name));
    p.Output = avformat_new_stream(output_.get(), nullptr);
    if (!p.Output)
        return Fail("Out of memory");
    ret = avcodec_parameters_from_context(p.Output->codecpar, &e);
    if (ret < 0)
        return Fail("Cannot set up the output stream", ret);
    p.Output->time_base = e.time_base;
    if (p.IsVideo) {
        p.Output->sample_aspect_ratio = e.sample_aspect_ratio;
        p.Output->avg_frame_rate = e.framerate;
    }
    return true;
}

// Decoding thread: sends one packet (null: end of stream) and queues every
// decoded frame, then an end marker once the decoder is drained. Returns an
// error text, empty when the frames went on (or the queue was closed).
QString Transcoder::Decode(int pipeline, const AVPacket* packet, FrameQueue& queue)
{
    AVCodecContext* decoder = pipelines_[pipeline].Decoder.get();
    int ret = avcodec_send_packet(decoder, packet);
    // Damaged packets are skipped, as players do; running out of memory is not.
    if (ret == AVERROR(ENOMEM))
        return "Decoding failed: " + AvErrorText(ret);
    while (true) {
        FramePtr frame(av_frame_alloc());
        if (!frame)
            return "Out of memory";
        ret = avcodec_receive_frame(decoder, frame.get());
        if (ret == AVERROR(EAGAIN))
            return {};
        if (ret == AVERROR_EOF) {
            queue.Push({pipeline, nullptr});
            return {};
        }
        if (ret == AVERROR(ENOMEM))
            return "Decoding failed: " + AvErrorText(ret);
        if (ret < 0)
            return {};
        frame->pts = frame->best_effort_timestamp;
        if (frame->pts != AV_NOPTS_VALUE)
            frame->pts -= pipelines_[pipeline].StartOffset;
        if (!queue.Push({pipeline, std::move(frame)}))
            return {};
    }
}

// Decoding thread: reads the input and decodes it into the queue, then
// flushes the decoders. Closes the queue when done, with the error if any.
QString Transcoder::DecodeAll(FrameQueue& queue)
{
    PacketPtr packet(av_packet_alloc());
    if (!packet)
        return "Out of memory";
    while (!stop_.load()) {
        int ret = av_read_frame(input_.get(), packet.get());
        if (ret == AVERROR(EAGAIN))
            continue;
        if (ret < 0) {
            // The end of the file, or a read error: either way the input ends
            // here and what was read is flushed out.
            if (ret != AVERROR_EOF && !stop_.load() && reports_.Log)
                reports_.Log(LogError, "Reading the input ended early: " + AvErrorText(ret));
            break;
        }
        const int index = packet->stream_index >= 0 && size_t(packet->stream_index) < pipelineOfStream_.size()
                              ? pipelineOfStream_[packet->stream_index]
                              : -1;
        const QString error = index < 0 ? QString() : Decode(index, packet.get(), queue);
        av_packet_unref(packet.get());
        if (!error.isEmpty())
            return error;
    }
    for (int i = 0; i < int(pipelines_.size()) && !stop_.load(); ++i)
        if (const QString error = Decode(i, nullptr, queue); !error.isEmpty())
            return error;
    return {};
}

// Pushes a frame (null: end of stream) into the filters and encodes what
// comes out.
bool Transcoder::Filter(Pipeline& p, AVFrame* frame)
{
    if (frame && frame->pts != AV_NOPTS_VALUE)
        frame->pts = av_rescale_q(frame->pts, p.Input->time_base, p.SourceTimeBase);
    // Sound frames without a time (a decoder's last, delayed one) follow on
    // from the one before.
    if (frame && !p.IsVideo) {
        if (frame->pts == AV_NOPTS_VALUE)
            frame->pts = p.NextSamplePts;
        if (frame->pts != AV_NOPTS_VALUE)
            p.NextSamplePts = frame->pts + frame->nb_samples;
    }
    int ret = av_buffersrc_add_frame(p.Filters.Source, frame);
    if (ret < 0)
        return Fail("Filtering failed", ret);
    while (true) {
        ret = av_buffersink_get_frame(p.Filters.Sink, filtered_.get());
        if (ret == AVERROR(EAGAIN))
            return true;
        if (ret == AVERROR_EOF)
            return Encode(p, nullptr);
        if (ret < 0)
            return Fail("Filtering failed", ret);
        AVFrame* out = filtered_.get();
        bool ok = true;
        if (out->pts != AV_NOPTS_VALUE)
            out->pts = av_rescale_q(out->pts, av_buffersink_get_time_base(p.Filters.Sink), p.Encoder->time_base);
        // Frames that land on an already used time slot are dropped, as a
        // constant-rate output requires.
        const bool late = p.IsVideo && out->pts != AV_NOPTS_VALUE && p.LastPts != AV_NOPTS_VALUE
                          && out->pts <= p.LastPts;
        if (!late) {
            if (p.IsVideo)
                out->pict_type = AV_PICTURE_TYPE_NONE;
            if (out->pts != AV_NOPTS_VALUE)
                p.LastPts = out->pts;
            ok = Encode(p, out);
        }
        av_frame_unref(out);
        if (!ok)
            return false;
    }
}

// Muxers refuse a dts that goes back (or, mostly, stands still). Rounding
// and encoders' last packets (FLAC's, which only carries new extradata) can
// make one; it is moved up to the next slot, as the FFmpeg command does.
void KeepDtsRising(Pipeline& p, AVPacket& packet)
{
    if (packet.dts == AV_NOPTS_VALUE)
        return;
    if (p.LastDts != AV_NOPTS_VALUE && packet.dts <= p.LastDts) {
        packet.dts = p.LastDts + 1;
        if (packet.pts != AV_NOPTS_VALUE && packet.pts < packet.dts)
            packet.pts = packet.dts;
    }
    p.LastDts = packet.dts;
}

// Encodes a frame (null: flush) and writes every packet that comes out.
bool Transcoder::Encode(Pipeline& p, AVFrame* frame)
{
    int ret = avcodec_send_frame(p.Encoder.get(), frame);
    if (ret < 0 && ret != AVERROR_EOF)
        return Fail(QString("Encoding with ") + p.Encoder->codec->name + " failed", ret);
    if (frame && p.IsVideo)
        ++frames_;
    while (true) {
        ret = avcodec_receive_packet(p.Encoder.get(), encoded_.get());
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
            return true;
        if (ret < 0)
            return Fail(QString("Encoding with ") + p.Encoder->codec->name + " failed", ret);
        AVPacket* packet = encoded_.get();
        if (p.IsVideo) {
            size_t size = 0;
            const uint8_t* stats = av_packet_get_side_data(packet, AV_PKT_DATA_QUALITY_STATS, &size);
            if (stats && size >= 4)
                quality_ = double(AV_RL32(stats)) / FF_QP2LAMBDA;
        }
        packet->stream_index = p.Output->index;
        av_packet_rescale_ts(packet, p.Encoder->time_base, p.Output->time_base);
        KeepDtsRising(p, *packet);
        if (packet->pts != AV_NOPTS_VALUE)
            p.EndTimeMs = std::max(p.EndTimeMs,
                                   av_rescale_q(packet->pts + packet->duration, p.Output->time_base, {1, 1000}));
        if (packet->size > 0)
            ++packetsWritten_;
        // The muxer takes the packet's reference, leaving it blank.
        ret = av_interleaved_write_frame(output_.get(), packet);
        if (ret < 0)
            return Fail("Writing " + plan_.FileName + " failed", ret);
    }
}

// Decodes on a second thread, so that decoding the next pictures overlaps
// filtering and encoding the last ones on this thread.
bool Transcoder::Convert()
{
    FrameQueue queue(DecodedFramesAhead);
    std::jthread decoding([this, &queue] { queue.Close(DecodeAll(queue)); });
    bool ok = true;
    while (ok && !stop_.load()) {
        std::optional<FrameQueue::Entry> entry = queue.Pop();
        if (!entry)
            break;
        ok = Filter(pipelines_[entry->Pipeline], entry->Frame.get());
        Report(false);
    }
    // Wakes the decoding thread if it waits for room, then waits for it.
    queue.Close();
    decoding.join();
    if (ok && !queue.Error().isEmpty())
        return Fail(queue.Error());
    return ok;
}

void Transcoder::Report(bool force)
{
    const Clock::time_point now = Clock::now();
    if (!reports_.Progress || (!force && now - lastReport_ < ProgressInterval))
        return;
    lastReport_ = now;
    ConvertProgress progress;
    progress.Frames = frames_;
    const double seconds = std::chrono::duration<double>(now - started_).count();
    progress.FramesPerSecond = seconds > 0 ? frames_ / seconds : 0;
    for (const Pipeline& p : pipelines_)
        progress.OutputDurationMs = std::max(progress.OutputDurationMs, p.EndTimeMs);
    progress.Quality = quality_;
    progress.OutputSize = output_->pb ? std::max<int64_t>(0, avio_tell(output_->pb)) : 0;
    if (progress.OutputDurationMs > 0)
        progress.BitrateKbps = progress.OutputSize * 8.0 / progress.OutputDurationMs;
    if (input_->duration != AV_NOPTS_VALUE && input_->duration > 0)
        progress.TotalDurationMs = input_->duration / 1000;
    reports_.Progress(progress);
}

JobOutcome Transcoder::Run(InputContextPtr opened, const QString& inputPath, const QString& inputFormat)
{
    JobOutcome outcome;
    if (!filtered_ || !encoded_)
        return {false, true, "Out of memory"};
    // A damaged input whose every packet was skipped leaves nothing to write.
    const auto nothingWritten = [this] {
        return packetsWritten_ == 0 && !stop_.load() && !Fail("Nothing in the input could be decoded");
    };
    const bool setUp = Open(std::move(opened), inputPath, inputFormat);
    if (!setUp || !Convert() || nothingWritten()) {
        // A stop cuts reads short; that is not a failure of the job.
        outcome.Error = !stop_.load();
        outcome.Refused = outcome.Error && !setUp;
        outcome.Message = outcome.Error ? error_ : QString();
        return outcome;
    }
    // A stopped job's file is left unfinished and removed: it must not
    // replace one that is already there.
    if (stop_.load())
        return outcome;
    const int ret = av_write_trailer(output_.get());
    if (ret < 0)
        return {false, true, "Cannot finish " + plan_.FileName + ": " + AvErrorText(ret)};
    if (output_->pb && !(output_->oformat->flags & AVFMT_NOFILE)) {
        const int closed = avio_closep(&output_->pb);
        if (closed < 0)
            return {false, true, "Cannot finish " + plan_.FileName + ": " + AvErrorText(closed)};
    }
    Report(true);
    QString error;
    if (!file_.Commit(&error))
        return {false, true, error};
    outcome.Finished = true;
    return outcome;
}
} // namespace

JobOutcome RunTranscodeJob(InputContextPtr opened, const QString& inputPath, const QString& inputFormat,
                           const OutputPlan& plan, const std::atomic<bool>& stop, const JobReports& reports)
{
    Transcoder transcoder(plan, stop, reports);
    return transcoder.Run(std::move(opened), inputPath, inputFormat);
}
