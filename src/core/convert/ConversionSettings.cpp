/*
 * Holds the conversion dialog's control values and translates them to and from the TOutputOptions
 * record. ReadOutputOptions turns list choices into numeric codes, "<No Change>" into an empty
 * text or -1, and kbit/s text into bit/s. ShowOutputOptions does the reverse. The choice lists are
 * built once as function-local statics, and target and norm codes are list positions, so both
 * directions index the same lists.
 */
#include "core/convert/ConversionSettings.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {
QStringList WithNoChange(QStringList values)
{
    values.prepend(NoChange);
    return values;
}

// A decimal number of kbit/s ("." as separator); 0 when the text is not a
// number, or a number whose bit/s do not fit the record's 32-bit field
// ("1e12", "inf", "nan").
double ReadKbps(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // The limit is 2147483647 / 1000, about 2147483.647 kbit/s, so value * 1000 still fits an
    // int32: "128.5" passes, while "1e12" gives 0.
    const double limit = std::numeric_limits<int32_t>::max() / 1000.0;
    return ok && std::isfinite(value) && std::abs(value) <= limit ? value : 0;
}

int ReadInt(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

QString ShowKbps(int bitsPerSecond)
{
    // For example, 128000 bit/s shows as "128.00"; zero or a negative value such as the unset -1
    // shows "<No Change>".
    return bitsPerSecond > 0 ? QString::number(bitsPerSecond / 1000.0, 'f', 2) : NoChange;
}

QString OrNoChange(const QString& text)
{
    return text.isEmpty() ? NoChange : text;
}

QString EmptyIfNoChange(const QString& text)
{
    return text == NoChange ? QString() : text;
}
} // namespace

// Choosing "<No Change>" clears both sizes, and a first real size is copied into a height still at
// "<No Change>". For example, with both unset, width "320" sets the height to "320" too; choosing
// height "240" afterwards changes only the height.
void ConversionSettings::ChooseFrameWidth(const QString& value)
{
    if (value == NoChange || FrameSizeH == NoChange)
        FrameSizeH = value;
    FrameSizeW = value;
}

void ConversionSettings::ChooseFrameHeight(const QString& value)
{
    if (value == NoChange || FrameSizeW == NoChange)
        FrameSizeW = value;
    FrameSizeH = value;
}

const QStringList& TargetTypeChoices()
{
    // The order matters: ReadOutputOptions writes 1, 2 and 3 for vcd, svcd and dvd, and
    // ShowOutputOptions indexes this list with the stored code.
    static const QStringList list = {IgnoreTarget, "vcd", "svcd", "dvd"};
    return list;
}

const QStringList& NormTypeChoices()
{
    static const QStringList list = {"auto", "pal", "ntsc"};
    return list;
}

const QStringList& VideoEncoderChoices()
{
    static const QStringList list = WithNoChange(
        {"asv1", "asv2", "bmp", "dnxhd", "dvvideo", "ffv1", "ffvhuff", "flashsv", "flv", "gif", "h261", "h263",
         "h263p", "huffyuv", "jpegls", "libtheora", "libx264", "libxvid", "ljpeg", "mjpeg", "mpeg1video",
         "mpeg2video", "mpeg4", "msmpeg4", "msmpeg4v1", "msmpeg4v2", "pam", "pbm", "pgm", "pgmyuv", "png", "ppm",
         "qtrle", "rawvideo", "roqvideo", "rv10", "rv20", "sgi", "svq1", "targa", "tiff", "wmv1", "wmv2", "zlib",
         "zmbv"});
    return list;
}

const QStringList& AudioEncoderChoices()
{
    static const QStringList list = WithNoChange(
        {"ac3", "adpcm_adx", "adpcm_ima_qt", "adpcm_ima_wav", "adpcm_ms", "adpcm_swf", "adpcm_yamaha", "flac",
         "g726", "libamr_nb", "libamr_wb", "libfaac", "libgsm", "libgsm_ms", "libmp3lame", "libvorbis", "mp2",
         "pcm_alaw", "pcm_mulaw", "pcm_s16be", "pcm_s16le", "pcm_s24be", "pcm_s24daud", "pcm_s24le", "pcm_s32be",
         "pcm_s32le", "pcm_s8", "pcm_u16be", "pcm_u16le", "pcm_u24be", "pcm_u24le", "pcm_u32be", "pcm_u32le",
         "pcm_u8", "pcm_zork", "roq_dpcm", "sonic", "sonicls", "wmav1", "wmav2"});
    return list;
}

const QStringList& FrameSizeChoices()
{
    static const QStringList list = [] {
        QStringList values{NoChange};
        // The sizes 64 to 1984 in steps of 16 give 121 sizes, so the list has 122 entries with
        // "<No Change>" first.
        for (int size = 64; size <= 1984; size += 16)
            values << QString::number(size);
        return values;
    }();
    return list;
}

const QStringList& AspectRatioChoices()
{
    static const QStringList list = WithNoChange({"4:3", "5:4", "16:9", "16:10"});
    return list;
}

const QStringList& FrameRateChoices()
{
    static const QStringList list =
        WithNoChange({"10", "12", "14", "15", "16", "18", "20", "22", "24", "25", "26", "28", "30"});
    return list;
}

const QStringList& SampleRateChoices()
{
    static const QStringList list = WithNoChange({"8000", "22050", "11025", "44100"});
    return list;
}

TOutputOptions ReadOutputOptions(const ConversionSettings& s)
{
    TOutputOptions o;
    const QString target = s.TargetType;
    // Any other text, including "<Ignore>", gives 0, which maps back to "<Ignore>" at index 0.
    o.TargetType = target == "vcd" ? 1 : target == "svcd" ? 2 : target == "dvd" ? 3 : 0;
    o.NormType = s.NormType == "pal" ? 1 : s.NormType == "ntsc" ? 2 : 0;
    o.VideoCodec = EmptyIfNoChange(s.VideoEncoder);
    const double videoKbps = ReadKbps(EmptyIfNoChange(s.VideoBitrate));
    // An unset or unreadable bitrate reads as 0 kbit/s and is stored as -1; "96.75" becomes 96750
    // bit/s, truncated toward zero.
    o.VideoBitrate = videoKbps > 0 ? int(std::trunc(videoKbps * 1000)) : -1;
    // A size is written only when both dimensions are set, as in "320x240"; otherwise it is not
    // assigned here.
    if (s.FrameSizeW != NoChange && s.FrameSizeH != NoChange)
        o.FrameSize = s.FrameSizeW + "x" + s.FrameSizeH;
    o.FrameRate = EmptyIfNoChange(s.FrameRate);
    o.FrameAspectRatio = EmptyIfNoChange(s.AspectRatio);
    const double audioKbps = ReadKbps(EmptyIfNoChange(s.AudioBitrate));
    o.AudioBitrate = audioKbps > -1 ? int(std::trunc(audioKbps * 1000)) : -1;
    o.AudioCodec = EmptyIfNoChange(s.AudioEncoder);
    // An unchecked box gives -1; a checked channel count that is not an integer falls back to 2,
    // and a checked volume falls back to -1.
    o.AudioChannels = s.ChannelsChecked ? ReadInt(s.Channels, 2) : -1;
    o.AudioVolume = s.VolumeChecked ? ReadInt(s.Volume, -1) : -1;
    o.AudioSampleRate = ReadInt(EmptyIfNoChange(s.SampleRate), -1);
    o.DisableVideo = !s.EnableVideo;
    o.DisableAudio = !s.EnableAudio;
    return o;
}

void ShowOutputOptions(ConversionSettings& s, const TOutputOptions& o)
{
    // A code outside the list leaves an empty text rather than indexing past the end.
    s.TargetType = o.TargetType >= 0 && o.TargetType < 4 ? TargetTypeChoices()[o.TargetType] : QString();
    s.NormType = o.NormType >= 0 && o.NormType < 3 ? NormTypeChoices()[o.NormType] : QString();
    s.EnableVideo = !o.DisableVideo;
    // With video disabled, the video controls keep their current text; the same holds for the
    // audio controls below.
    if (s.EnableVideo) {
        s.VideoEncoder = OrNoChange(o.VideoCodec);
        s.VideoBitrate = ShowKbps(o.VideoBitrate);
        s.FrameRate = OrNoChange(o.FrameRate);
        s.AspectRatio = OrNoChange(o.FrameAspectRatio);
        if (o.FrameSize.isEmpty()) {
            s.FrameSizeW = s.FrameSizeH = NoChange;
        } else {
            // "320x240" splits into "320" and "240"; the section from index 1 onward keeps
            // everything after the first x.
            s.FrameSizeW = o.FrameSize.section('x', 0, 0);
            s.FrameSizeH = o.FrameSize.section('x', 1);
        }
    }
    s.EnableAudio = !o.DisableAudio;
    if (s.EnableAudio) {
        s.AudioEncoder = OrNoChange(o.AudioCodec);
        // A zero or negative volume or channel count unchecks the box and leaves its text as it
        // was.
        s.VolumeChecked = o.AudioVolume > 0;
        if (s.VolumeChecked)
            s.Volume = QString::number(o.AudioVolume);
        s.ChannelsChecked = o.AudioChannels > 0;
        if (s.ChannelsChecked)
            s.Channels = QString::number(o.AudioChannels);
        s.SampleRate = o.AudioSampleRate > 0 ? QString::number(o.AudioSampleRate) : NoChange;
        s.AudioBitrate = ShowKbps(o.AudioBitrate);
    }
}
