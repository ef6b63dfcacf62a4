/*
 * Runs samples through a small filter graph: a buffer source, atempo and a buffer sink. After open
 * has built the graph, stretch wraps the bytes in a frame, sends it in and lets takeOutput gather
 * whatever is ready; drain sends the end of the stream, after which stretch gives nothing until
 * reset or open. A _rate of 1 means there is no graph to use. _frame carries both input and
 * output, so it is emptied between uses.
 */
#include "Movie/AudioTempo.h"

#include "Platform/SystemLog.h"

#include <cstdio>
#include <cstring>

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
}

AudioTempo::~AudioTempo()
{
    freeGraph();
    av_frame_free(&_frame);
}

bool AudioTempo::open(int sampleRate, int channels, double rate)
{
    freeGraph();
    _sampleRate = sampleRate;
    _channels = channels;
    // stretches() reads this, so a refused rate leaves stretch passing samples through unchanged.
    _rate = 1;
    if (rate == 1)
        return true;
    // The negated range test also turns away a NaN rate, which fails both comparisons.
    if (sampleRate <= 0 || channels < 1 || channels > 2 || !(rate >= slowestRate && rate <= fastestRate))
        return false;
    _rate = rate;
    if (!_frame)
        _frame = av_frame_alloc();
    if (_frame && makeGraph())
        return true;
    zLog("audio: no time stretch to rate %.2f for %d Hz, %d channels", rate, sampleRate, channels);
    freeGraph();
    _rate = 1;
    return false;
}

bool AudioTempo::makeGraph()
{
    _graph = avfilter_graph_alloc();
    if (!_graph)
        return false;
    const char *layout = _channels == 1 ? "mono" : "stereo";
    char arguments[160];
    // A time base of one over the sample rate lets pts count sample frames, as stretch does with
    // _nextPts.
    std::snprintf(arguments, sizeof arguments, "time_base=1/%d:sample_rate=%d:sample_fmt=s16:channel_layout=%s",
                  _sampleRate, _sampleRate, layout);
    char tempo[48];
    std::snprintf(tempo, sizeof tempo, "tempo=%.6f", _rate);
    AVFilterContext *stretcher = nullptr;
    // A failure from here on leaves a partly built graph behind; open and reset free it.
    if (avfilter_graph_create_filter(&_source, avfilter_get_by_name("abuffer"), "in", arguments, nullptr, _graph) < 0 ||
        avfilter_graph_create_filter(&stretcher, avfilter_get_by_name("atempo"), "tempo", tempo, nullptr, _graph) < 0 ||
        avfilter_graph_create_filter(&_sink, avfilter_get_by_name("abuffersink"), "out", nullptr, nullptr, _graph) < 0)
        return false;
    // The output keeps the input's format: atempo itself takes packed
    // 16-bit samples, so no conversion comes between.
    const AVSampleFormat formats[] = {AV_SAMPLE_FMT_S16, AV_SAMPLE_FMT_NONE};
    const int rates[] = {_sampleRate, -1};
    if (av_opt_set_int_list(_sink, "sample_fmts", formats, AV_SAMPLE_FMT_NONE, AV_OPT_SEARCH_CHILDREN) < 0 ||
        av_opt_set_int_list(_sink, "sample_rates", rates, -1, AV_OPT_SEARCH_CHILDREN) < 0 ||
        av_opt_set(_sink, "ch_layouts", layout, AV_OPT_SEARCH_CHILDREN) < 0)
        return false;
    if (avfilter_link(_source, 0, stretcher, 0) < 0 || avfilter_link(stretcher, 0, _sink, 0) < 0 ||
        avfilter_graph_config(_graph, nullptr) < 0)
        return false;
    _nextPts = 0;
    _drained = false;
    return true;
}

void AudioTempo::freeGraph()
{
    avfilter_graph_free(&_graph);
    // The graph owns both filters, so these pointers die with it.
    _source = _sink = nullptr;
}

void AudioTempo::reset()
{
    if (!stretches())
        return;
    // The filter keeps no flush of its own: a new one starts empty.
    freeGraph();
    // If no new graph can be made, playback goes on unstretched instead of using a missing source
    // and sink.
    if (!makeGraph()) {
        freeGraph();
        _rate = 1;
    }
}

AudioTempo::Samples AudioTempo::stretch(const uint8_t *samples, uint32_t size)
{
    if (!stretches())
        return {samples, size};
    _output.clear();
    const int frameBytes = 2 * _channels;
    const int count = int(size) / frameBytes;
    if (count == 0 || _drained)
        return {_output.data(), 0};
    _frame->format = AV_SAMPLE_FMT_S16;
    _frame->sample_rate = _sampleRate;
    av_channel_layout_default(&_frame->ch_layout, _channels);
    _frame->nb_samples = count;
    // The buffer's size follows from the format, layout and sample count, so these are set first.
    if (av_frame_get_buffer(_frame, 0) < 0) {
        av_frame_unref(_frame);
        return {_output.data(), 0};
    }
    std::memcpy(_frame->data[0], samples, size_t(count) * size_t(frameBytes));
    _frame->pts = _nextPts;
    _nextPts += count;
    const int added = av_buffersrc_add_frame(_source, _frame);
    // A successful add has taken the frame's reference, a failed one has not; the unref covers
    // both and leaves the frame empty for takeOutput.
    av_frame_unref(_frame);
    if (added >= 0)
        takeOutput();
    return {_output.data(), uint32_t(_output.size())};
}

AudioTempo::Samples AudioTempo::drain()
{
    _output.clear();
    if (!stretches() || _drained)
        return {_output.data(), 0};
    // Set before the end is sent, so a second drain gives nothing and no samples follow the end.
    _drained = true;
    // A null frame marks the end of the stream and makes atempo release what it holds.
    if (av_buffersrc_add_frame(_source, nullptr) >= 0)
        takeOutput();
    return {_output.data(), uint32_t(_output.size())};
}

void AudioTempo::takeOutput()
{
    // A negative result means that no frame is ready yet, that the stream has ended, or an error;
    // each ends the loop.
    while (av_buffersink_get_frame(_sink, _frame) >= 0) {
        const size_t bytes = size_t(_frame->nb_samples) * size_t(2 * _channels);
        const uint8_t *data = _frame->data[0];
        _output.insert(_output.end(), data, data + bytes);
        av_frame_unref(_frame);
    }
}
