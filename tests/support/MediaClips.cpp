#include "MediaClips.h"

#include "core/convert/Converter.h"

#include <QStringList>

bool MakeTestClip(const QString& path, const ClipShape& shape)
{
    QStringList sources;
    if (shape.Video)
        sources << QString("testsrc=duration=%1:size=%2x%3:rate=%4[out%5]")
                       .arg(shape.Seconds).arg(shape.Width).arg(shape.Height).arg(shape.Rate).arg(sources.size());
    if (shape.Audio)
        sources << QString("sine=frequency=440:duration=%1:sample_rate=%2[out%3]")
                       .arg(shape.Seconds).arg(shape.SampleRate).arg(sources.size());
    bool finished = false;
    Converter converter({nullptr, [&](int, bool done, bool, const QString&) { finished = done; }, nullptr});
    if (!converter.LoadLibraries({}) || converter.AddInput(sources.join(';'), "lavfi") < 0)
        return false;
    TOutputOptions options;
    options.FileName = path;
    options.VideoCodec = "mpeg4";
    options.AudioCodec = "pcm_s16le";
    if (!converter.AddOutput(options))
        return false;
    if (!converter.Start())
        return false;
    converter.Wait();
    return finished;
}
