/*
 * Helpers that read a converted file back and inspect its streams, plus the table of formats each
 * conversion test checks against. ReadBack opens the file through the program's own input path
 * with automatic detection. StreamParameters and StreamCodec then look up one media type in the
 * opened context.
 */
#include "support/ConvertTestSupport.h"

#include "core/convert/MediaInput.h"

InputContextPtr ReadBack(const QString& path)
{
    QString error;
    // Passes no options and no third argument, and drops the error text, so a failed open shows
    // only as a null result.
    return OpenMediaInput(path, {}, nullptr, &error);
}

const AVCodecParameters* StreamParameters(const AVFormatContext& file, AVMediaType type)
{
    // Scans in stream order, so a file with two audio streams yields the first one's parameters.
    for (unsigned i = 0; i < file.nb_streams; ++i)
        if (file.streams[i]->codecpar->codec_type == type)
            return file.streams[i]->codecpar;
    return nullptr;
}

AVCodecID StreamCodec(const AVFormatContext& file, AVMediaType type)
{
    const AVCodecParameters* parameters = StreamParameters(file, type);
    return parameters ? parameters->codec_id : AV_CODEC_ID_NONE;
}

const std::vector<ExpectedFormat>& ExpectedFormats()
{
    // Built once on first call and shared afterwards. Entries whose demuxer name is shared across
    // a family carry the brand that tells them apart. Audio-only formats have Video false, and
    // single-stream video formats such as .gif and .h264 have Audio false.
    static const std::vector<ExpectedFormat> formats = {
        {".3g2", "mov,mp4,m4a,3gp,3g2,mj2", "3g2", true, true}, {".3gp", "mov,mp4,m4a,3gp,3g2,mj2", "3gp", true, true},
        {".avi", "avi", nullptr, true, true},                   {".asf", "asf", nullptr, true, true},
        {".dvd", "mpeg", nullptr, true, true},                  {".flv", "flv", nullptr, true, true},
        {".gif", "gif", nullptr, true, false},                  {".gxf", "gxf", nullptr, true, true},
        {".h261", "h261", nullptr, true, false},                {".h263", "h263", nullptr, true, false},
        {".h264", "h264", nullptr, true, false},                {".mjpeg", "jpeg_pipe", nullptr, true, false},
        {".mp4", "mov,mp4,m4a,3gp,3g2,mj2", "isom", true, true}, {".mov", "mov,mp4,m4a,3gp,3g2,mj2", "qt", true, true},
        {".mpeg", "mpeg", nullptr, true, true},                 {".ogg", "ogg", nullptr, true, true},
        {".psp", "mov,mp4,m4a,3gp,3g2,mj2", "MSNV", true, true}, {".rm", "rm", nullptr, true, true},
        {".swf", "swf", nullptr, true, true},                   {".vob", "mpeg", nullptr, true, true},
        {".wmv", "asf", nullptr, true, true},                   {".ac3", "ac3", nullptr, false, true},
        {".aiff", "aiff", nullptr, false, true},                {".au", "au", nullptr, false, true},
        {".flac", "flac", nullptr, false, true},                {".mp2", "mp3", nullptr, false, true},
        {".mp3", "mp3", nullptr, false, true},                  {".mmf", "mmf", nullptr, false, true},
        {".voc", "voc", nullptr, false, true},                  {".wav", "wav", nullptr, false, true},
    };
    return formats;
}
