/*
 * Prepares the FFmpeg libraries once per process and opens inputs with their stream information
 * already read. Callers get back either a ready owning handle or null with an error text.
 */
#include "core/convert/MediaInput.h"

extern "C" {
#include <libavdevice/avdevice.h>
#include <libavutil/log.h>
}

#include <mutex>

bool LoadFfmpegLibraries()
{
    static std::once_flag once;
    // call_once makes concurrent first callers wait for a single registration; every later call
    // only repeats the version check.
    std::call_once(once, [] {
        avdevice_register_all();
        av_log_set_level(AV_LOG_QUIET);
    });
    // Only major versions are compared, so differences in minor versions pass.
    return AV_VERSION_MAJOR(avformat_version()) == LIBAVFORMAT_VERSION_MAJOR
           && AV_VERSION_MAJOR(avcodec_version()) == LIBAVCODEC_VERSION_MAJOR
           && AV_VERSION_MAJOR(avfilter_version()) == LIBAVFILTER_VERSION_MAJOR;
}

InputContextPtr OpenMediaInput(const QString& path, const QString& formatName, const AVIOInterruptCB* interrupt,
                               QString* error)
{
    const AVInputFormat* format = nullptr;
    if (!formatName.isEmpty()) {
        format = av_find_input_format(formatName.toUtf8().constData());
        if (!format) {
            *error = "Unknown input format " + formatName;
            return nullptr;
        }
    }
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) {
        *error = "Out of memory";
        return nullptr;
    }
    // The callback has to be in place before avformat_open_input, which already reads from the
    // input.
    if (interrupt)
        raw->interrupt_callback = *interrupt;
    // avformat_open_input frees the context itself when it fails.
    int ret = avformat_open_input(&raw, path.toUtf8().constData(), format, nullptr);
    if (ret < 0) {
        *error = "Cannot open " + path + ": " + AvErrorText(ret);
        return nullptr;
    }
    // The handle takes ownership only after a successful open, so the failures below close the
    // input through InputContextPtr.
    InputContextPtr input(raw);
    ret = avformat_find_stream_info(input.get(), nullptr);
    if (ret < 0) {
        *error = "Cannot read the streams of " + path + ": " + AvErrorText(ret);
        return nullptr;
    }
    // An input that opens but reports no streams is treated as a failure as well.
    if (input->nb_streams == 0) {
        *error = path + " holds no streams";
        return nullptr;
    }
    return input;
}
