#pragma once
#include "core/convert/ConversionSettings.h"
#include "core/convert/FfmpegHandles.h"
#include "core/convert/OutputFormats.h"
#include "core/tasks/TaskItem.h"

#include <QString>

#include <memory>
#include <vector>

// A convert task for `input` into `output` with the format's preset and
// otherwise default settings, as the add task dialog makes it.
inline std::unique_ptr<TvdwTaskItem> ConvertTask(const QString& input, const QString& output,
                                                 const ConversionSettings* settings = nullptr)
{
    const QString ext = output.mid(output.lastIndexOf('.'));
    ConversionSettings preset;
    FormatPresets(preset, ext);
    auto task = NewTask();
    task->Kind = tkConvert;
    task->Source = input;
    task->ConvertFile = output;
    task->TargetExt = ext;
    task->OutputOptions = ReadOutputOptions(settings ? *settings : preset);
    CompleteOutputOptions(task->OutputOptions, output, ext);
    return task;
}

// The file opened again with automatic detection, or null.
InputContextPtr ReadBack(const QString& path);
// The codec of the file's first stream of this type, or AV_CODEC_ID_NONE.
AVCodecID StreamCodec(const AVFormatContext& file, AVMediaType type);
const AVCodecParameters* StreamParameters(const AVFormatContext& file, AVMediaType type);

// What each output format of the add task dialog holds when read back
// (".amr" is left out: this FFmpeg has no AMR encoder).
struct ExpectedFormat {
    const char* Ext;
    const char* Demuxer; // the name FFmpeg's detection gives when reading back
    const char* Brand;   // the ISO file's major brand, where the family shares a demuxer
    bool Video;
    bool Audio;
};
const std::vector<ExpectedFormat>& ExpectedFormats();
