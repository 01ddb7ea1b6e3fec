#pragma once
// Owners of FFmpeg objects: each frees its object with the matching FFmpeg
// call when it goes out of scope.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
}

#include <QString>

#include <memory>

struct InputContextDeleter {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct OutputContextDeleter {
    void operator()(AVFormatContext* c) const
    {
        if (c->pb && !(c->oformat->flags & AVFMT_NOFILE))
            avio_closep(&c->pb);
        avformat_free_context(c);
    }
};
struct CodecContextDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FilterGraphDeleter {
    void operator()(AVFilterGraph* g) const { avfilter_graph_free(&g); }
};
struct FilterInOutDeleter {
    void operator()(AVFilterInOut* io) const { avfilter_inout_free(&io); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};

using InputContextPtr = std::unique_ptr<AVFormatContext, InputContextDeleter>;
using OutputContextPtr = std::unique_ptr<AVFormatContext, OutputContextDeleter>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using FilterGraphPtr = std::unique_ptr<AVFilterGraph, FilterGraphDeleter>;
using FilterInOutPtr = std::unique_ptr<AVFilterInOut, FilterInOutDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;

// A channel layout that frees what a custom layout allocated.
class ChannelLayout {
public:
    ChannelLayout() = default;
    ~ChannelLayout() { av_channel_layout_uninit(&layout_); }
    ChannelLayout(const ChannelLayout&) = delete;
    ChannelLayout& operator=(const ChannelLayout&) = delete;
    AVChannelLayout* Get() { return &layout_; }
    const AVChannelLayout& Value() const { return layout_; }
    // FFmpeg's name for it, such as "stereo" or "5.1(side)".
    QString Name() const { return NameOf(layout_); }
    static QString NameOf(const AVChannelLayout& layout)
    {
        char name[128] = {};
        return av_channel_layout_describe(&layout, name, sizeof name) < 0 ? QString() : QString::fromUtf8(name);
    }

private:
    AVChannelLayout layout_{};
};

// An options dictionary that frees itself; Ref() is for the calls that
// take AVDictionary** and give back what they did not use.
class Dictionary {
public:
    Dictionary() = default;
    Dictionary(const Dictionary& other) { av_dict_copy(&dict_, other.dict_, 0); }
    Dictionary& operator=(const Dictionary& other)
    {
        if (this != &other) {
            av_dict_free(&dict_);
            av_dict_copy(&dict_, other.dict_, 0);
        }
        return *this;
    }
    ~Dictionary() { av_dict_free(&dict_); }
    void Set(const char* key, const QString& value) { av_dict_set(&dict_, key, value.toUtf8().constData(), 0); }
    void Set(const char* key, int64_t value) { av_dict_set_int(&dict_, key, value, 0); }
    const char* Get(const char* key) const
    {
        const AVDictionaryEntry* e = av_dict_get(dict_, key, nullptr, 0);
        return e ? e->value : nullptr;
    }
    bool Empty() const { return av_dict_count(dict_) == 0; }
    // The first key left over, or empty.
    QString FirstKey() const
    {
        const AVDictionaryEntry* e = av_dict_get(dict_, "", nullptr, AV_DICT_IGNORE_SUFFIX);
        return e ? QString::fromUtf8(e->key) : QString();
    }
    AVDictionary** Ref() { return &dict_; }

private:
    AVDictionary* dict_ = nullptr;
};

// FFmpeg's text for an error code.
QString AvErrorText(int code);
