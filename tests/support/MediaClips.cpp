/*
 * Builds small media files for tests by feeding FFmpeg's lavfi test sources into the Converter and
 * writing one output described by a ClipShape. After the conversion, an AVI file can have its
 * picture tag overwritten in place to imitate files from other programs. A separate routine writes
 * raw YUV4MPEG2 clips byte by byte, without the Converter.
 */
#include "MediaClips.h"

#include "core/convert/Converter.h"

#include <QFile>
#include <QStringList>

namespace {
// Puts `tag` in place of the picture's tag in an AVI file's headers (before
// the packets start).
bool RetagAvi(const QString& path, const QByteArray& tag)
{
    QFile file(path);
    // The tag overwrites exactly four bytes in place, so any other length is refused and the file
    // size never changes.
    if (tag.size() != 4 || !file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    // "movi" marks where the packets start; if it is absent, headersEnd is -1, the loop condition
    // fails at once and the function returns false.
    const qsizetype headersEnd = bytes.indexOf("movi");
    bool found = false;
    for (const QByteArray& old : {QByteArray("FMP4"), QByteArray("fmp4")}) {
        // Searching resumes after the four bytes just replaced, and stops at the first occurrence
        // inside the packet data.
        for (qsizetype at = bytes.indexOf(old); at >= 0 && at < headersEnd; at = bytes.indexOf(old, at + 4)) {
            bytes.replace(at, 4, tag);
            found = true;
        }
    }
    // The rewritten bytes have the same length as the original, so writing from offset 0 replaces
    // the whole file content.
    return found && file.seek(0) && file.write(bytes) == bytes.size();
}
} // namespace

bool MakeTestClip(const QString& path, const ClipShape& shape)
{
    QStringList sources;
    // Each source's label is its index in the list: with the defaults this gives
    // "testsrc=duration=0.5:size=160x120:rate=25[out0]" and
    // "sine=frequency=440:duration=0.5:sample_rate=44100[out1]"; audio alone becomes out0.
    if (shape.Video)
        sources << QString("testsrc=duration=%1:size=%2x%3:rate=%4%5[out%6]")
                       .arg(shape.Seconds).arg(shape.Width).arg(shape.Height).arg(shape.Rate)
                       .arg(shape.PictureFilter.isEmpty() ? QString() : "," + shape.PictureFilter)
                       .arg(sources.size());
    if (shape.Audio)
        sources << QString("sine=frequency=440:duration=%1:sample_rate=%2[out%3]")
                       .arg(shape.Seconds).arg(shape.SampleRate).arg(sources.size());
    bool finished = false;
    // The callback's second argument is stored, and the clip counts as made only if the last call
    // reported it true.
    Converter converter({nullptr, [&](int, bool done, bool, const QString&) { finished = done; }, nullptr});
    // Both sources are joined with ";" into one lavfi graph given as a single input.
    if (!converter.LoadLibraries({}) || converter.AddInput(sources.join(';'), "lavfi") < 0)
        return false;
    TOutputOptions options;
    options.FileName = path;
    options.VideoCodec = shape.VideoCodec;
    options.AudioCodec = shape.AudioCodec;
    // Zero leaves the channel option unset, so the tone keeps its own channel layout.
    if (shape.Channels > 0)
        options.AudioChannels = shape.Channels;
    options.ExtOptions = shape.ExtOptions;
    if (!converter.AddOutput(options))
        return false;
    if (!converter.Start())
        return false;
    converter.Wait();
    // Retagging runs only when a FourCC is given, and a retag failure fails the whole clip.
    return finished && (shape.FourCC.isEmpty() || RetagAvi(path, shape.FourCC));
}

bool MakeRawPictureClip(const QString& path, int width, int height, int frames)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Chroma planes round up: a width of 161 gives 81 chroma columns, so odd sizes stay whole.
    const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
    QByteArray bytes = QString("YUV4MPEG2 W%1 H%2 F25:1 Ip A1:1 C420jpeg\n").arg(width).arg(height).toLatin1();
    for (int f = 0; f < frames; ++f) {
        bytes += "FRAME\n";
        // A gradient that moves, so that every frame differs.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                bytes += char((x + y + 8 * f) & 0xff);
        // Both chroma planes are filled with the mid value 128, which gives a grey picture.
        bytes += QByteArray(2 * chromaWidth * chromaHeight, char(128));
    }
    return file.write(bytes) == bytes.size();
}
