#pragma once
// Brings decoded audio frames, whatever their sample format (planar, float,
// 32-bit...) and channel count, to signed 16-bit interleaved samples of at
// most two channels at the stream's sample rate, through libswresample. More
// than two channels are mixed down to stereo with the usual speaker weights,
// unscaled: front left plays in the left channel at its own level, as in
// ffmpeg's own down-mix. The output buffer grows only
// when a frame is larger than any before it.
#include <cstdint>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

struct AVFrame;
struct SwrContext;

class AudioSampleConverter {
public:
    AudioSampleConverter() = default;
    AudioSampleConverter(const AudioSampleConverter &) = delete;
    AudioSampleConverter &operator=(const AudioSampleConverter &) = delete;
    ~AudioSampleConverter();

    // Fixes the output: sampleRate and the smaller of channels and 2.
    // false when the stream gives no usable rate or channel count.
    bool open(int sampleRate, int channels);

    int sampleRate() const { return _sampleRate; }
    int channels() const { return _channels; }
    int bytesPerSecond() const { return _sampleRate * _channels * 2; }

    // Converts one frame; the result stays valid until the next call. The
    // converter follows the frame's own format, layout and rate, so a stream
    // that changes them midway still converts. Size 0 on failure.
    struct Samples {
        const uint8_t *data;
        uint32_t size; // bytes
    };
    Samples convert(const AVFrame *frame);

    // Forgets what the resampler holds back (after a seek).
    void reset();

private:
    bool configureFor(const AVFrame *frame);

    SwrContext *_swr = nullptr;
    int _sampleRate = 0;
    int _channels = 0;
    AVChannelLayout _inLayout{};
    int _inFormat = AV_SAMPLE_FMT_NONE;
    int _inRate = 0;
    std::vector<uint8_t> _buffer;
};
