#include "Movie/AudioSampleConverter.h"

#include "Platform/SystemLog.h"

#include <algorithm>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace {

// The largest mix weight sum the resampler leaves unscaled: above any real
// channel layout's.
constexpr double noMixScaling = 1000;

}

AudioSampleConverter::~AudioSampleConverter()
{
    swr_free(&_swr);
    av_channel_layout_uninit(&_inLayout);
}

bool AudioSampleConverter::open(int sampleRate, int channels)
{
    if (sampleRate <= 0 || channels <= 0)
        return false;
    _sampleRate = sampleRate;
    _channels = std::min(channels, 2);
    return true;
}

bool AudioSampleConverter::configureFor(const AVFrame *frame)
{
    AVChannelLayout layout{};
    // Containers such as AVI give only a channel count: take the usual layout.
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&layout, frame->ch_layout.nb_channels);
    else if (av_channel_layout_copy(&layout, &frame->ch_layout) < 0)
        return false;

    if (_swr && frame->format == _inFormat && frame->sample_rate == _inRate &&
        av_channel_layout_compare(&layout, &_inLayout) == 0) {
        av_channel_layout_uninit(&layout);
        return true;
    }
    swr_free(&_swr);
    av_channel_layout_uninit(&_inLayout);
    _inLayout = layout;
    _inFormat = frame->format;
    _inRate = frame->sample_rate;

    AVChannelLayout outLayout{};
    av_channel_layout_default(&outLayout, _channels);
    const int made = swr_alloc_set_opts2(&_swr, &outLayout, AV_SAMPLE_FMT_S16, _sampleRate, &_inLayout,
                                         AVSampleFormat(_inFormat), _inRate, 0, nullptr);
    av_channel_layout_uninit(&outLayout);
    // A mix down to stereo keeps the usual speaker weights (centre and
    // surrounds at -3 dB) at their level: the resampler would otherwise
    // scale the whole mix down by their sum for a 16-bit output (by 2.4 for
    // 5.1, -7.7 dB), so that 5.1 sound plays far quieter than stereo at the
    // same volume. The rare peak the sum takes past full scale is clipped.
    if (made >= 0)
        av_opt_set_double(_swr, "rematrix_maxval", noMixScaling, 0);
    if (made < 0 || swr_init(_swr) < 0) {
        zLog("audio: no converter from format %d, %d channels, %d Hz", _inFormat, _inLayout.nb_channels, _inRate);
        swr_free(&_swr);
        return false;
    }
    return true;
}

AudioSampleConverter::Samples AudioSampleConverter::convert(const AVFrame *frame)
{
    if (_channels == 0 || frame->nb_samples <= 0 || frame->ch_layout.nb_channels <= 0 || !configureFor(frame))
        return {nullptr, 0};
    const int capacity = swr_get_out_samples(_swr, frame->nb_samples);
    if (capacity <= 0)
        return {nullptr, 0};
    const size_t bytes = size_t(capacity) * size_t(_channels) * 2;
    if (_buffer.size() < bytes)
        _buffer.resize(bytes);
    uint8_t *out = _buffer.data();
    const int converted = swr_convert(_swr, &out, capacity, const_cast<const uint8_t **>(frame->extended_data),
                                      frame->nb_samples);
    if (converted < 0)
        return {nullptr, 0};
    return {_buffer.data(), uint32_t(converted) * uint32_t(_channels) * 2};
}

void AudioSampleConverter::reset()
{
    // A new resampler starts with an empty history.
    swr_free(&_swr);
}
