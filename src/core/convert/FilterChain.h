#pragma once
#include "core/convert/FfmpegHandles.h"

#include <QString>

// A configured filter graph: one source ("buffer" or "abuffer") fed by the
// decoder, a chain of filters in FFmpeg's text notation, one sink read by
// the encoder. The graph owns both end filters.
struct FilterChain {
    FilterGraphPtr Graph;
    AVFilterContext* Source = nullptr;
    AVFilterContext* Sink = nullptr;
};

// Builds and configures source -> description -> sink (an empty description
// passes frames through). Pictures are scaled bicubically, as by the ffmpeg
// command, also where a pixel format conversion is inserted; `scales` gives
// the graph a thread per core for that work. Returns false and sets *error
// when FFmpeg refuses.
bool BuildFilterChain(FilterChain& chain, const char* sourceFilter, const QString& sourceArgs,
                      const char* sinkFilter, const QString& description, bool scales, QString* error);
