#pragma once
#include <QString>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

// The encoder today's FFmpeg offers under a name from the settings lists:
// older names are mapped ("libamr_nb" is now "libopencore_amrnb", "libfaac"
// is served by "aac"). Other names pass unchanged.
QString CurrentEncoderName(const QString& name);
// Whether the name is one the settings lists offer (known, if perhaps not
// built into this FFmpeg).
bool IsListedEncoderName(const QString& name);

// An encoder of this media type that the container takes, for when the one
// asked for is missing: the container's own default first, then common ones.
// Null when none can serve.
const AVCodec* FallbackEncoder(const AVOutputFormat* format, const QString& fileName, AVMediaType type);
