/*
 * Turns one output's TOutputOptions into an OutputPlan by checking them against FFmpeg's muxers,
 * encoders and option tables and against the probed input. Plan fills one shared plan in a fixed
 * order: container, typed audio and video values, the input streams, the disc target, encoder
 * lookup, sample-rate fitting, then ExtOptions. Each helper either writes into the plan or throws
 * a Refusal, which PlanOutput turns into the result's Error text. Substitutions made on the way
 * are gathered in the result's Notes.
 */
#include "core/convert/OutputPlan.h"

#include "core/convert/DiscTargets.h"
#include "core/convert/EncoderNames.h"

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/parseutils.h>
#include <libavutil/pixdesc.h>
}

#include <QRegularExpression>

#include <cstdlib>
#include <vector>

namespace {
// Thrown by any step to abandon the whole plan; only PlanOutput catches it, so a half-filled plan
// is never handed out.
struct Refusal {
    QString Text;
};

// Everything asked for before the encoders are looked up.
struct Request {
    // Encoder names asked for; ApplyTarget overwrites both, so a disc target's encoders win over
    // typed ones.
    QString AudioCodec;
    QString VideoCodec;
    // Channel count typed by the user, 0 when none; ApplyTarget prefers it over the input's count.
    int AudioChannels = 0;
    std::optional<TvNorm> Norm;
};

// Prefers avg_frame_rate and falls back to r_frame_rate when its numerator is 0; a zero
// denominator gives 0 instead of dividing.
double RateOf(const AVStream& stream)
{
    const AVRational rate = stream.avg_frame_rate.num ? stream.avg_frame_rate : stream.r_frame_rate;
    return rate.den ? av_q2d(rate) : 0;
}

// A FileFormat is looked up by muxer short name and must exist; otherwise the muxer is guessed
// from the file name, and a name with no known extension is refused.
const AVOutputFormat* ChooseFormat(const TOutputOptions& o)
{
    const QByteArray fileName = o.FileName.toUtf8();
    if (!o.FileFormat.isEmpty()) {
        const AVOutputFormat* format = av_guess_format(o.FileFormat.toUtf8().constData(), nullptr, nullptr);
        if (!format)
            throw Refusal{"Unknown output format " + o.FileFormat};
        return format;
    }
    const AVOutputFormat* format = av_guess_format(nullptr, fileName.constData(), nullptr);
    if (!format)
        throw Refusal{"Unable to find a suitable output format for " + o.FileName};
    return format;
}

// Typed numbers beyond these would only fill the disk or the memory.
constexpr int MaxFrameRate = 1000;
constexpr int MaxPictureSide = 16384;
constexpr int MaxSampleRate = 768000;
constexpr int MaxChannels = 64;

// Takes what av_parse_video_rate takes, such as "25" or "30000/1001"; a zero or negative part, or
// more than MaxFrameRate frames per second such as "2000", is refused.
AVRational ParseRate(const QString& text)
{
    AVRational rate{0, 1};
    if (av_parse_video_rate(&rate, text.toUtf8().constData()) < 0 || rate.num <= 0 || rate.den <= 0
        || av_q2d(rate) > MaxFrameRate)
        throw Refusal{"Invalid frame rate " + text};
    return rate;
}

// Only digits in the form WxH, up to five digits a side. A text that does not match gives 0x0,
// which the check refuses. "720x576" passes, while "721x576" (odd) and "20000x100" (too wide) are
// refused.
void ParseSize(const QString& text, int& width, int& height)
{
    static const QRegularExpression pattern("^(\\d{1,5})x(\\d{1,5})$");
    const auto match = pattern.match(text);
    width = match.hasMatch() ? match.captured(1).toInt() : 0;
    height = match.hasMatch() ? match.captured(2).toInt() : 0;
    if (width <= 0 || height <= 0 || width % 2 || height % 2 || width > MaxPictureSide || height > MaxPictureSide)
        throw Refusal{QString("Invalid frame size %1 (width x height, both even, at most %2)").arg(text).arg(MaxPictureSide)};
}

// Takes forms such as "16:9" or "4/3"; av_parse_ratio keeps both terms at most 255, and a zero or
// negative term is refused.
AVRational ParseAspect(const QString& text)
{
    AVRational ratio{0, 1};
    if (av_parse_ratio(&ratio, text.toUtf8().constData(), 255, 0, nullptr) < 0 || ratio.num <= 0 || ratio.den <= 0)
        throw Refusal{"Invalid aspect ratio " + text};
    return ratio;
}

// The input's first video stream with a PAL or NTSC rate decides; then the
// record's fallback.
TvNorm NormFromInput(const AVFormatContext& input, int fallbackNorm)
{
    for (unsigned i = 0; i < input.nb_streams; ++i) {
        const AVStream& stream = *input.streams[i];
        if (stream.codecpar->codec_type != AVMEDIA_TYPE_VIDEO)
            continue;
        if (const auto norm = NormOfRate(RateOf(stream)))
            return *norm;
    }
    // Reached when no video stream has a PAL or NTSC rate, including inputs with no video at all.
    return FallbackNormOf(fallbackNorm);
}

// The encoder for a stream of the output: the named one (mapped to today's
// name), or when it is missing from this FFmpeg, one the container takes.
const AVCodec* ChooseEncoder(const QString& name, AVMediaType type, const OutputPlan& plan, QStringList& notes)
{
    const char* kind = type == AVMEDIA_TYPE_VIDEO ? "video" : "audio";
    if (!name.isEmpty()) {
        // Old names are translated before the lookup, but messages also show the name as typed.
        const QString current = CurrentEncoderName(name);
        if (const AVCodec* encoder = avcodec_find_encoder_by_name(current.toUtf8().constData())) {
            // A name found with the wrong media type, such as an audio encoder given for video, is
            // refused rather than replaced.
            if (encoder->type != type)
                throw Refusal{QString("%1 is not an %2 encoder").arg(name, kind)};
            return encoder;
        }
        // Only a name from the known encoder list may be replaced; any other unknown name is an
        // error.
        if (!IsListedEncoderName(name))
            throw Refusal{QString("Unknown %1 encoder %2").arg(kind, name)};
        // The replacement depends on the container and file name, not on the name asked for, and
        // is recorded in notes.
        const AVCodec* fallback = FallbackEncoder(plan.Format, plan.FileName, type);
        if (!fallback)
            throw Refusal{QString("Encoder %1 (%2) is not available and the %3 format takes no other %4 encoder")
                              .arg(current, name, plan.Format->name, kind)};
        notes << QString("Encoder %1 (%2) is not available; using %3").arg(current, name, fallback->name);
        return fallback;
    }
    // With no name typed, the container's own choice is used, and having none is a refusal.
    const AVCodec* encoder = FallbackEncoder(plan.Format, plan.FileName, type);
    if (!encoder)
        throw Refusal{QString("No %1 encoder available for the %2 format").arg(kind, plan.Format->name)};
    return encoder;
}

// Containers that take only some sample rates: when no rate was chosen and
// the input's is not among them, the nearest one is used.
void FitContainerSampleRate(const AVFormatContext& input, OutputPlan& plan, QStringList& notes)
{
    static const std::vector<int> swf = {11025, 22050, 44100};
    static const std::vector<int> mmf = {4000, 8000, 11025, 22050, 44100};
    const QByteArray muxer = plan.Format->name;
    // swf and flv share one list; any other muxer leaves the rate alone.
    const std::vector<int>* rates = muxer == "swf" || muxer == "flv" ? &swf : muxer == "mmf" ? &mmf : nullptr;
    // A rate already set, typed or from a disc target, is kept; an output without audio has
    // InputStream -1 by now and is skipped.
    if (!rates || plan.Audio.SampleRate > 0 || plan.Audio.InputStream < 0)
        return;
    const int rate = input.streams[plan.Audio.InputStream]->codecpar->sample_rate;
    // Nearest by absolute difference, a tie keeping the lower rate. For flv, 48000 Hz gives 44100.
    // For mmf, 16000 Hz is 4975 from 11025 and 6050 from 22050, so 11025. An unknown input rate of
    // 0 picks the lowest.
    int best = rates->front();
    for (int allowed : *rates)
        if (std::abs(allowed - rate) < std::abs(best - rate))
            best = allowed;
    if (best != rate)
        notes << QString("The %1 format takes no sample rate of %2 Hz; using %3 Hz").arg(muxer).arg(rate).arg(best);
    plan.Audio.SampleRate = best;
}

// Searches the class and its children without an object (AV_OPT_SEARCH_FAKE_OBJ); a null class,
// such as a muxer or encoder without private options, knows no option.
bool KnowsOption(const AVClass* cls, const char* name)
{
    return cls && av_opt_find(&cls, name, nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ | AV_OPT_SEARCH_CHILDREN);
}

// "name=value" lines, each handed to whichever of the encoders and the
// muxer knows the option; "pix_fmt" asks for a pixel format.
void ApplyExtOptions(const QString& text, OutputPlan& plan)
{
    // CR LF, LF or CR all end a line. Blank lines and lines with an empty name are skipped, and a
    // line without "=" gives an empty value.
    for (const QString& rawLine : text.trimmed().split(QRegularExpression("\r\n|\n|\r"), Qt::SkipEmptyParts)) {
        const QString line = rawLine.trimmed();
        const int equals = line.indexOf('=');
        const QString name = (equals < 0 ? line : line.left(equals)).trimmed();
        const QString value = equals < 0 ? QString() : line.mid(equals + 1).trimmed();
        if (name.isEmpty())
            continue;
        // Kept in the plan rather than passed as an option, so the video filters can pick the
        // format; a later pix_fmt line replaces an earlier one.
        if (name == "pix_fmt") {
            plan.Video.PixelFormat = av_get_pix_fmt(value.toUtf8().constData());
            if (plan.Video.PixelFormat == AV_PIX_FMT_NONE)
                throw Refusal{"Unknown pixel format " + value};
            continue;
        }
        const QByteArray key = name.toUtf8();
        bool used = false;
        // One name may go to several places: a generic codec option such as "b" is set on both the
        // video and the audio encoder, provided each exists.
        for (auto [encoder, options] : {std::pair{plan.Video.Encoder, &plan.Video.Options},
                                        std::pair{plan.Audio.Encoder, &plan.Audio.Options}}) {
            if (encoder && (KnowsOption(avcodec_get_class(), key) || KnowsOption(encoder->priv_class, key))) {
                options->Set(key, value);
                used = true;
            }
        }
        if (KnowsOption(avformat_get_class(), key) || KnowsOption(plan.Format->priv_class, key)) {
            plan.MuxerOptions.Set(key, value);
            used = true;
        }
        // A name that no chosen encoder and not the muxer knows refuses the whole output instead
        // of being ignored.
        if (!used)
            throw Refusal{"Unknown option " + name};
    }
}

// Overrides the container, encoder names, picture size, frame rate, sample rate and rate-control
// and muxer options with the target's values for the norm. A typed aspect ratio is kept, and a
// typed channel count is kept unless it is mono or the target is always stereo.
void ApplyTarget(const DiscTarget& target, TvNorm norm, const TOutputOptions& o, const AVFormatContext& input,
                 Request& request, OutputPlan& plan)
{
    plan.Format = av_guess_format(target.Name, nullptr, nullptr);
    if (!plan.Format)
        throw Refusal{QString("Unknown output format ") + target.Name};
    request.VideoCodec = target.VideoCodec;
    request.AudioCodec = target.AudioCodec;
    VideoPlan& v = plan.Video;
    v.Width = target.Width(norm);
    v.Height = target.Height(norm);
    v.FrameRate = ParseRate(DiscTarget::FrameRate(norm));
    if (o.FrameAspectRatio.isEmpty())
        v.AspectRatio = ParseAspect(target.DefaultAspect);
    v.Options.Set("g", DiscTarget::Gop(norm));
    v.Options.Set("b", target.VideoBitrate);
    v.Options.Set("maxrate", target.MaxRate);
    v.Options.Set("minrate", target.MinRate);
    v.Options.Set("bufsize", target.BufSize);
    if (target.ScanOffset)
        v.Options.Set("scan_offset", 1);
    AudioPlan& a = plan.Audio;
    a.Options.Set("b", target.AudioBitrate);
    a.SampleRate = target.SampleRate;
    // The input's count is read only when an audio stream was found, 0 otherwise.
    const int inputChannels =
        plan.Audio.InputStream >= 0 ? input.streams[plan.Audio.InputStream]->codecpar->ch_layout.nb_channels : 0;
    const int channels = request.AudioChannels > 0 ? request.AudioChannels : inputChannels;
    // Mono, typed or from the input, becomes stereo; a 6-channel input keeps its count unless the
    // target is always stereo.
    if (target.AlwaysStereo || channels == 1)
        a.Channels = 2;
    plan.MuxerOptions.Set("packetsize", target.PacketSize);
    if (target.MuxRate)
        plan.MuxerOptions.Set("muxrate", target.MuxRate);
    // MuxPreload is taken in seconds and scaled to AV_TIME_BASE units, so 0.5 becomes 500000.
    if (target.MuxPreload > 0)
        plan.MuxerOptions.Set("preload", int64_t(target.MuxPreload * AV_TIME_BASE));
}

OutputPlan Plan(const TOutputOptions& o, const AVFormatContext& input, QStringList& notes)
{
    OutputPlan plan;
    plan.FileName = o.FileName;
    Request request;
    // Fixed first because the encoder fallbacks and container checks depend on it; a disc target
    // may still replace it.
    plan.Format = ChooseFormat(o);

    AudioPlan& a = plan.Audio;
    request.AudioCodec = o.AudioCodec;
    const bool audioWanted = !o.DisableAudio;
    if (o.AudioVolume >= 0)
        a.Volume = o.AudioVolume;
    // Values above the caps are refused; zero or negative ones mean "not set" and are ignored.
    if (o.AudioChannels > MaxChannels)
        throw Refusal{QString("Invalid channel count %1 (at most %2)").arg(o.AudioChannels).arg(MaxChannels)};
    if (o.AudioChannels > 0)
        a.Channels = request.AudioChannels = o.AudioChannels;
    if (o.AudioSampleRate > MaxSampleRate)
        throw Refusal{QString("Invalid sample rate %1 (at most %2 Hz)").arg(o.AudioSampleRate).arg(MaxSampleRate)};
    if (o.AudioSampleRate > 0)
        a.SampleRate = o.AudioSampleRate;
    if (o.AudioBitrate > 0)
        a.Options.Set("b", o.AudioBitrate);

    VideoPlan& v = plan.Video;
    request.VideoCodec = o.VideoCodec;
    const bool videoWanted = !o.DisableVideo;
    if (!o.FrameRate.isEmpty())
        v.FrameRate = ParseRate(o.FrameRate);
    if (!o.FrameSize.isEmpty())
        ParseSize(o.FrameSize, v.Width, v.Height);
    if (!o.FrameAspectRatio.isEmpty())
        v.AspectRatio = ParseAspect(o.FrameAspectRatio);
    if (o.VideoBitrate > 0)
        v.Options.Set("b", o.VideoBitrate);

    // Streams are picked before the target is applied, since ApplyTarget reads the audio stream's
    // channel count; a negative index means the input has no such stream.
    a.InputStream = av_find_best_stream(const_cast<AVFormatContext*>(&input), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    v.InputStream = av_find_best_stream(const_cast<AVFormatContext*>(&input), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);

    if (const DiscTarget* target = DiscTargetOf(o.TargetType)) {
        // With norm auto (any NormType but 1 or 2), a target needs a typed frame rate to derive
        // the norm from. When NormOfChoice yields none, the input's video streams and then
        // FallbackNorm decide.
        if (o.NormType != 1 && o.NormType != 2 && o.FrameRate.isEmpty())
            throw Refusal{QString("Target %1 with norm auto needs a frame rate").arg(target->Name)};
        // With a PAL or NTSC norm chosen the rate may be unset; a zero numerator then gives 0.
        const double rate = v.FrameRate.num ? av_q2d(v.FrameRate) : 0;
        const auto norm = NormOfChoice(o.NormType, rate);
        ApplyTarget(*target, norm ? *norm : NormFromInput(input, o.FallbackNorm), o, input, request, plan);
    }

    const QByteArray fileName = plan.FileName.toUtf8();
    // Asks whether the container, possibly replaced by a target, has a default codec of this type.
    const auto containerTakes = [&](AVMediaType type) {
        return av_guess_codec(plan.Format, nullptr, fileName.constData(), nullptr, type) != AV_CODEC_ID_NONE;
    };
    // A stream is dropped when it is turned off, missing from the input, or not held by the
    // container. Encoders are looked up only for kept streams, so an encoder name for a dropped
    // stream is never checked.
    if (!audioWanted || a.InputStream < 0 || !containerTakes(AVMEDIA_TYPE_AUDIO))
        a.InputStream = -1;
    else
        a.Encoder = ChooseEncoder(request.AudioCodec, AVMEDIA_TYPE_AUDIO, plan, notes);
    if (!videoWanted || v.InputStream < 0 || !containerTakes(AVMEDIA_TYPE_VIDEO))
        v.InputStream = -1;
    else
        v.Encoder = ChooseEncoder(request.VideoCodec, AVMEDIA_TYPE_VIDEO, plan, notes);
    // At least one stream must remain, otherwise the output is refused.
    if (!a.Encoder && !v.Encoder)
        throw Refusal{"The input has no stream the " + QString(plan.Format->name) + " output can hold"};

    // Runs after the encoder choice and fills a rate only when neither the user nor a target set
    // one.
    FitContainerSampleRate(input, plan, notes);
    // Last, so that each name is checked against the encoders and muxer finally chosen.
    ApplyExtOptions(o.ExtOptions, plan);
    return plan;
}
} // namespace

// The plan is set only when no step refused; notes gathered before a refusal are still returned.
PlanResult PlanOutput(const TOutputOptions& options, const AVFormatContext& input)
{
    PlanResult result;
    try {
        result.Plan = Plan(options, input, result.Notes);
    } catch (const Refusal& refusal) {
        result.Error = refusal.Text;
    }
    return result;
}
