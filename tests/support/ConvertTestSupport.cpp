#include "support/ConvertTestSupport.h"

#include "core/convert/MediaInput.h"

InputContextPtr ReadBack(const QString& path)
{
    QString error;
    return OpenMediaInput(path, {}, nullptr, &error);
}

const AVCodecParameters* StreamParameters(const AVFormatContext& file, AVMediaType type)
{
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
