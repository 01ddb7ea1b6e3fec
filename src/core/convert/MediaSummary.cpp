/*
 * Builds a readable text summary of a media file by opening it with OpenMediaInput and reading the
 * container fields, metadata tags, programs and streams. Small helpers format durations, start
 * times, tags and the line for each stream. MediaSummary writes the header lines first, then one
 * line per program, then one per stream in index order. When the libraries fail to load or the
 * file fails to open, the result is an empty list and the error text is dropped.
 */
#include "core/convert/MediaSummary.h"

#include "core/app/FileSize.h"
#include "core/convert/MediaInput.h"

#include <QDateTime>
#include <QFileInfo>

#include <cstdlib>

namespace {
QString Tag(const AVDictionary* metadata, const char* key)
{
    // With flags 0, av_dict_get matches the key without regard to case; a missing key gives an
    // empty string.
    const AVDictionaryEntry* e = av_dict_get(metadata, key, nullptr, 0);
    return e ? QString::fromUtf8(e->value) : QString();
}

// "hh:mm:ss.cc" of a duration in AV_TIME_BASE units.
QString DurationText(int64_t duration)
{
    if (duration == AV_NOPTS_VALUE || duration < 0)
        return "N/A";
    // Whole centiseconds, truncated, since AV_TIME_BASE/100 is 10000 microseconds. Hours are not
    // wrapped. E.g. 3725.5 s is 372550 centiseconds, printed as 01:02:05.50.
    const int64_t centis = duration / (AV_TIME_BASE / 100);
    return QString::asprintf("%02lld:%02lld:%02lld.%02lld", (long long)(centis / 360000),
                             (long long)(centis / 6000 % 60), (long long)(centis / 100 % 60),
                             (long long)(centis % 100));
}

// Seconds and microseconds: "%d.%.6d".
QString StartTimeText(int64_t microseconds)
{
    // The fraction is printed as an absolute value with six digits; e.g. 1500000 microseconds
    // gives 1.500000.
    return QString::asprintf("%d.%.6d", int(microseconds / AV_TIME_BASE), std::abs(int(microseconds % AV_TIME_BASE)));
}

QString CodecDescription(const AVCodecParameters* parameters)
{
    // A context without a codec is enough for avcodec_string; if the parameters cannot be copied
    // into it, only the codec name is shown.
    CodecContextPtr context(avcodec_alloc_context3(nullptr));
    if (!context || avcodec_parameters_to_context(context.get(), parameters) < 0)
        return avcodec_get_name(parameters->codec_id);
    char text[512] = {};
    avcodec_string(text, sizeof text, context.get(), 0);
    return QString::fromUtf8(text);
}

QString StreamLine(const AVFormatContext& format, unsigned index)
{
    const AVStream* stream = format.streams[index];
    QString line = QString::asprintf("Stream #%u", index);
    if (format.iformat->flags & AVFMT_SHOW_IDS)
        line += QString::asprintf("[0x%x]", unsigned(stream->id));
    const QString language = Tag(stream->metadata, "language");
    if (!language.isEmpty())
        line += "(" + language + ")";
    // The stream's time base is shown as num/den, e.g. 1/90000.
    line += QString::asprintf(", %d/%d", stream->time_base.num, stream->time_base.den);
    line += ": " + CodecDescription(stream->codecpar);
    if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
        // The real frame rate, marked tb(r), is preferred; the average rate, tb(c), is used only
        // when r_frame_rate is unset. %5.2f prints 25 as 25.00.
        if (stream->r_frame_rate.num && stream->r_frame_rate.den)
            line += QString::asprintf(", %5.2f tb(r)", av_q2d(stream->r_frame_rate));
        else if (stream->avg_frame_rate.num && stream->avg_frame_rate.den)
            line += QString::asprintf(", %5.2f tb(c)", av_q2d(stream->avg_frame_rate));
    }
    if (stream->start_time != AV_NOPTS_VALUE)
        line += ", StartTime: "
                + StartTimeText(av_rescale_q(stream->start_time, stream->time_base, AV_TIME_BASE_Q));
    // A missing duration stays AV_NOPTS_VALUE, which DurationText prints as N/A.
    const int64_t duration = stream->duration == AV_NOPTS_VALUE
                                 ? AV_NOPTS_VALUE
                                 : av_rescale_q(stream->duration, stream->time_base, AV_TIME_BASE_Q);
    line += ", Duration: " + DurationText(duration);
    return line;
}
} // namespace

QStringList MediaSummary(const QString& path)
{
    if (!LoadFfmpegLibraries())
        return {};
    QString error;
    const InputContextPtr input = OpenMediaInput(path, {}, nullptr, &error);
    if (!input)
        return {};
    const AVFormatContext& f = *input;
    QStringList lines;
    lines << "File Name: " + path;
    lines << "Format Name: " + QString::fromUtf8(f.iformat->name);
    lines << "Format Long Name: " + QString::fromUtf8(f.iformat->long_name ? f.iformat->long_name : "");
    lines << "File Size: " + FormatFileSize(QFileInfo(path).size());
    if (f.start_time != AV_NOPTS_VALUE)
        lines << "StartTime: " + StartTimeText(f.start_time);
    lines << "Duration: " + DurationText(f.duration);
    // The container bit rate is in bit/s and truncated to whole kilobits per second; zero or
    // unknown shows N/A.
    lines << (f.bit_rate > 0 ? QString::asprintf("Bit Rate: %d Kbps", int(f.bit_rate / 1000)) : "Bit Rate: N/A");
    // Only ISO dates, with or without milliseconds, are parsed. Stamps that fail to parse or fall
    // at or before the epoch get no line.
    const QDateTime created = QDateTime::fromString(Tag(f.metadata, "creation_time"), Qt::ISODateWithMs);
    if (created.isValid() && created.toSecsSinceEpoch() > 0)
        lines << "Time Stamp: " + created.toString("yyyy-MM-dd hh:mm:ss");
    const std::pair<const char*, const char*> tags[] = {{"Title", "title"},         {"Author", "artist"},
                                                         {"Copyright", "copyright"}, {"Comment", "comment"},
                                                         {"Album", "album"},         {"Genre", "genre"}};
    for (const auto& [label, key] : tags) {
        QString value = Tag(f.metadata, key);
        // The author may be tagged as artist or as author; artist is tried first.
        if (value.isEmpty() && QByteArray(key) == "artist")
            value = Tag(f.metadata, "author");
        if (!value.isEmpty())
            lines << QString(label) + ": " + value;
    }
    // The first four characters are read as the year. A tag that does not start with a number
    // gives 0 and no line.
    const int year = Tag(f.metadata, "date").left(4).toInt();
    if (year > 0)
        lines << QString::asprintf("Year: %d", year);
    // A track tag such as 3/12 keeps only the part before the slash, which gives 3.
    const int track = Tag(f.metadata, "track").section('/', 0, 0).toInt();
    if (track > 0)
        lines << QString::asprintf("Track: #%d", track);
    for (unsigned i = 0; i < f.nb_programs; ++i) {
        const AVProgram* program = f.programs[i];
        // Missing service tags leave empty text between the spaces, but the program line is still
        // written.
        lines << QString::asprintf("Program %d ", program->id) + Tag(program->metadata, "service_name") + " "
                     + Tag(program->metadata, "service_provider");
    }
    for (unsigned i = 0; i < f.nb_streams; ++i)
        lines << StreamLine(f, i);
    return lines;
}
