#pragma once
#include <QList>
#include <QString>

// An entry of a compressor list: a readable name and the FFmpeg encoder
// behind it; the first entry, "[ Don't Compress ]", stores the stream as
// it is (raw pictures, 16-bit PCM sound).
struct CaptureCompressor {
    QString Name;
    QString Encoder;
};

inline constexpr const char* kDontCompress = "[ Don't Compress ]";

// "[ Don't Compress ]" and then the encoders an AVI file can carry, by name.
QList<CaptureCompressor> VideoCompressors();
QList<CaptureCompressor> AudioCompressors();

// The video compressor selected at first: "Microsoft Video 1", else
// "DV Video Encoder", else "Microsoft RLE", else the first entry.
int PreselectedVideoCompressor(const QList<CaptureCompressor>& list);
