#include "core/convert/FilterChain.h"

namespace {
bool Failed(QString* error, const QString& text, int code = 0)
{
    *error = code ? text + ": " + AvErrorText(code) : text;
    return false;
}

// A one-entry in/out list naming a graph end for avfilter_graph_parse_ptr.
FilterInOutPtr GraphEnd(const char* name, AVFilterContext* filter)
{
    FilterInOutPtr end(avfilter_inout_alloc());
    if (!end)
        return nullptr;
    end->name = av_strdup(name);
    end->filter_ctx = filter;
    return end->name ? std::move(end) : nullptr;
}
} // namespace

bool BuildFilterChain(FilterChain& chain, const char* sourceFilter, const QString& sourceArgs,
                      const char* sinkFilter, const QString& description, bool scales, QString* error)
{
    chain.Graph.reset(avfilter_graph_alloc());
    if (!chain.Graph)
        return Failed(error, "Out of memory");
    // Scaling works in slices on one thread per core (the graph's default);
    // no other filter used here does, so without scaling a pool would only
    // cost memory.
    if (!scales)
        chain.Graph->nb_threads = 1;
    chain.Graph->scale_sws_opts = av_strdup("flags=bicubic");
    if (!chain.Graph->scale_sws_opts)
        return Failed(error, "Out of memory");
    int ret = avfilter_graph_create_filter(&chain.Source, avfilter_get_by_name(sourceFilter), "in",
                                           sourceArgs.toUtf8().constData(), nullptr, chain.Graph.get());
    if (ret < 0)
        return Failed(error, "Cannot create the filter source", ret);
    ret = avfilter_graph_create_filter(&chain.Sink, avfilter_get_by_name(sinkFilter), "out", nullptr, nullptr,
                                       chain.Graph.get());
    if (ret < 0)
        return Failed(error, "Cannot create the filter sink", ret);
    // The source's output is the chain's input named "in", and so on.
    FilterInOutPtr sourceEnd = GraphEnd("in", chain.Source);
    FilterInOutPtr sinkEnd = GraphEnd("out", chain.Sink);
    if (!sourceEnd || !sinkEnd)
        return Failed(error, "Out of memory");
    const bool video = avfilter_pad_get_type(chain.Source->output_pads, 0) == AVMEDIA_TYPE_VIDEO;
    const QByteArray text = (description.isEmpty() ? QString(video ? "null" : "anull") : description).toUtf8();
    // The parser consumes the lists and hands back what it did not link.
    AVFilterInOut* inputs = sinkEnd.release();
    AVFilterInOut* outputs = sourceEnd.release();
    ret = avfilter_graph_parse_ptr(chain.Graph.get(), text.constData(), &inputs, &outputs, nullptr);
    sinkEnd.reset(inputs);
    sourceEnd.reset(outputs);
    if (ret < 0)
        return Failed(error, "Cannot build the filters \"" + description + "\"", ret);
    ret = avfilter_graph_config(chain.Graph.get(), nullptr);
    if (ret < 0)
        return Failed(error, "Cannot set up the filters \"" + description + "\"", ret);
    return true;
}
