/*
 * Opens a media file with libavformat and reads every packet, folding each into running totals of
 * how long the video and audio last, how many picture slots and pictures there are, and the codecs
 * and picture size. Any stream that is not video is counted as audio. A file that cannot be opened
 * or probed is returned with Readable false and all totals zero.
 */
#include "support/RecordedStreams.h"

#include "core/convert/FfmpegHandles.h"

#include <QFile>

RecordedStreams ReadRecordedStreams(const QString& file)
{
    RecordedStreams streams;
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, QFile::encodeName(file).constData(), nullptr, nullptr) < 0)
        return streams;
    InputContextPtr input(raw);
    if (avformat_find_stream_info(raw, nullptr) < 0)
        return streams;
    streams.Readable = true;
    PacketPtr packet(av_packet_alloc());
    int64_t videoPackets = 0;
    while (av_read_frame(raw, packet.get()) >= 0) {
        const AVStream* stream = raw->streams[packet->stream_index];
        // End time is (pts + duration) in stream time base; a negative duration counts as 0. With
        // pts 24, duration 1 and time base 1/25 this gives 1.0 second.
        const double end = (packet->pts + std::max<int64_t>(packet->duration, 0)) * av_q2d(stream->time_base);
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            streams.VideoSeconds = std::max(streams.VideoSeconds, end);
            // The demuxer skips the empty slots; the header counts them.
            streams.VideoEntries = int(std::max<int64_t>(stream->nb_frames, ++videoPackets));
            // Packets of size zero are the empty slots that repeat the picture before.
            streams.VideoPictures += packet->size > 0;
            streams.VideoCodec = avcodec_get_name(stream->codecpar->codec_id);
            streams.Width = stream->codecpar->width;
            streams.Height = stream->codecpar->height;
        } else {
            streams.AudioSeconds = std::max(streams.AudioSeconds, end);
            streams.AudioCodec = avcodec_get_name(stream->codecpar->codec_id);
        }
        av_packet_unref(packet.get());
    }
    return streams;
}
