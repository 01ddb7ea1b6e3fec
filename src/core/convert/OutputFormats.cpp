/*
 * Holds the output format list shown to the user and the wider list of extensions accepted for
 * output files, and fills conversion settings with presets for each extension. List entries are
 * "extension\description" strings, and OutputFormatExt and OutputFormatIndexOfExt work on the part
 * before the backslash. FormatPresets resets the settings first and then sets only what the chosen
 * extension needs.
 */
#include "core/convert/OutputFormats.h"

#include "core/convert/ConversionSettings.h"

const QStringList& OutputFormatList()
{
    // OutputFormatIndexOfExt returns positions in this list, so its order defines those indices.
    static const QStringList list = {
        ".3g2\\Mobile Video", ".3gp\\Mobile Video", ".avi\\Windows Video",
        ".asf\\Microsoft Advanced Streaming Format", ".dvd\\DVD Video File Format", ".flv\\Adobe Flash Video",
        ".gif\\Graphics Interchange Format", ".gxf\\General eXchange Format", ".h261\\H.261 Video",
        ".h263\\H.263 Video", ".h264\\H.264 Video", ".mjpeg\\Motion-JPEG Format Video",
        ".mp4\\iPod PSP iPhone Video", ".mov\\Apple Mac QuickTime Video", ".mpeg\\MPEG-1 Video",
        ".ogg\\OGG Vorbis", ".psp\\PSP Video", ".rm\\Real Media Format", ".swf\\Adobe SWF",
        ".vob\\Versioned Object Base", ".wmv\\Windows Video", ".ac3\\Dolby Digital AC-3 Audio",
        ".aiff\\Apple Audio Interchange File Format", ".amr\\Adaptive Multi-Rate(Wideband) Audio",
        ".au\\Sun Audio Format", ".flac\\Free Lossless Audio Codec", ".mp2\\MPEG Audio Layer-2",
        ".mp3\\MPEG Audio Layer-3", ".mmf\\Synthetic music Mobile Application Format",
        ".voc\\Creative Voice File Format", ".wav\\Microsoft Audio WAVE Format"};
    return list;
}

QString OutputFormatExt(const QString& entry)
{
    // Returns the text before the first backslash; an entry without one comes back whole.
    return entry.section('\\', 0, 0);
}

int OutputFormatIndexOfExt(const QString& ext)
{
    const QStringList& list = OutputFormatList();
    // The comparison is case-sensitive and the first match wins.
    for (int i = 0; i < list.size(); ++i)
        if (OutputFormatExt(list[i]) == ext)
            return i;
    return -1;
}

const QStringList& OutputFormatExts()
{
    // Wider than OutputFormatList: it also holds extensions with no entry there, such as .nut or
    // .m4v.
    static const QStringList exts = {
        ".mp4", ".3g2", ".3gp", ".RoQ", ".a4v", ".ac3", ".aiff", ".amr", ".asf", ".au", ".avi", ".dv", ".dvd",
        ".ffm", ".flac", ".flv", ".gif", ".gxf", ".h261", ".h263", ".h264", ".m4v", ".mjpeg", ".mmf", ".mov",
        ".mp2", ".mp3", ".mp4", ".mpeg", ".nut", ".ogg", ".psp", ".rm", ".swf", ".vob", ".voc", ".wav"};
    return exts;
}

QString FileFormatForExt(const QString& ext)
{
    // Matching ignores case and the stored spelling is returned without its dot, so ".MP4" gives
    // "mp4"; an unknown extension gives an empty string.
    for (const QString& known : OutputFormatExts())
        if (known.compare(ext, Qt::CaseInsensitive) == 0)
            return known.mid(1);
    return {};
}

void CompleteOutputOptions(TOutputOptions& options, const QString& convertFile, const QString& ext)
{
    options.FileName = convertFile;
    options.FileExt = ext;
    // For GIF output, a pix_fmt option is appended to ExtOptions after a CRLF separator, which
    // keeps any options already there.
    if (ext == ".gif")
        options.ExtOptions += "\r\npix_fmt=rgb24";
}

namespace {
void MobilePreset(ConversionSettings& s)
{
    // libamr_nb is one of the older names that CurrentEncoderName maps to the current encoder.
    s.AudioEncoder = "libamr_nb";
    s.ChannelsChecked = true;
    s.Channels = "1";
    s.SampleRate = "8000";
    s.AudioBitrate = "12.2";
    s.FrameSizeW = "352";
    s.FrameSizeH = "288";
}
} // namespace

void FormatPresets(ConversionSettings& s, const QString& ext)
{
    // Resetting first keeps settings from a previously chosen extension from carrying over;
    // extensions not handled below get only the reset values.
    s.Reset();
    if (ext == ".mp4") {
        s.VideoEncoder = "mpeg4";
    } else if (ext == ".avi") {
        s.VideoEncoder = "wmv2";
    } else if (ext == ".gxf") {
        // The GXF muxer takes only PAL or NTSC pictures and mono sound.
        s.SampleRate = "48000";
        // 720x576 at 25 frames per second is the PAL picture, which meets the GXF rule above.
        s.FrameSizeW = "720";
        s.FrameSizeH = "576";
        s.FrameRate = "25";
        s.ChannelsChecked = true;
        s.Channels = "1";
    } else if (ext == ".asf") {
        s.VideoEncoder = "msmpeg4";
        s.AudioEncoder = "flac";
    } else if (ext == ".rm") {
        s.VideoEncoder = "rv10";
    } else if (ext == ".wmv") {
        s.VideoEncoder = "wmv2";
        s.AudioEncoder = "wmav2";
    } else if (ext == ".3gp" || ext == ".3g2") {
        // 3GP and 3G2 share the mobile preset: AMR sound in mono at 8000 Hz and 352x288 pictures.
        MobilePreset(s);
    } else if (ext == ".h261" || ext == ".h263") {
        // 352x288 is one of the standard sizes that EncoderStandardSize allows for both H.261 and
        // H.263.
        s.FrameSizeW = "352";
        s.FrameSizeH = "288";
    } else if (ext == ".wav") {
        s.SampleRate = "44100";
    } else if (ext == ".mp3") {
        s.AudioEncoder = "libmp3lame";
        // MP3 output, like AMR below, is audio only, so video is switched off.
        s.EnableVideo = false;
        s.SampleRate = "44100";
        s.AudioBitrate = "64";
    } else if (ext == ".amr") {
        // Uses the mobile preset's audio settings but sets no picture size, since video is off.
        s.AudioEncoder = "libamr_nb";
        s.EnableVideo = false;
        s.ChannelsChecked = true;
        s.Channels = "1";
        s.SampleRate = "8000";
        s.AudioBitrate = "12.2";
    } else if (ext == ".mmf") {
        // The MMF muxer takes only mono sound.
        s.ChannelsChecked = true;
        s.Channels = "1";
    }
}
