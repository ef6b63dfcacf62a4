#pragma once
// Stretches 16-bit interleaved samples in time by a play rate at the same
// pitch, through libavfilter's atempo: at rate 2 a second of sound lasts half
// a second, at 0.5 two. Rate 1 hands the samples back as they are. The
// filter holds part of a window back; a seek resets it, and the end of the
// stream gives up what it holds.
#include <cstdint>
#include <vector>

struct AVFilterGraph;
struct AVFilterContext;
struct AVFrame;

class AudioTempo {
public:
    // The rates atempo plays in one stage.
    static constexpr double slowestRate = 0.5;
    static constexpr double fastestRate = 100;

    AudioTempo() = default;
    AudioTempo(const AudioTempo &) = delete;
    AudioTempo &operator=(const AudioTempo &) = delete;
    ~AudioTempo();

    // The samples' format (1 or 2 channels) and the rate, within the rates
    // above; false when the filter cannot be made (the sound then plays
    // unstretched).
    bool open(int sampleRate, int channels, double rate);
    double rate() const { return _rate; }
    bool stretches() const { return _rate != 1; }

    // The stretched samples of `size` bytes, valid until the next call; the
    // samples themselves at rate 1. What the filter holds back comes later.
    struct Samples {
        const uint8_t *data;
        uint32_t size; // bytes
    };
    Samples stretch(const uint8_t *samples, uint32_t size);
    // The stream ended: what the filter still holds.
    Samples drain();
    // Forgets what the filter holds (a seek).
    void reset();

private:
    bool makeGraph();
    void freeGraph();
    // Appends every frame the filter has ready to the output.
    void takeOutput();

    int _sampleRate = 0;
    int _channels = 0;
    double _rate = 1;
    int64_t _nextPts = 0;
    bool _drained = false;
    AVFilterGraph *_graph = nullptr;
    AVFilterContext *_source = nullptr;
    AVFilterContext *_sink = nullptr;
    AVFrame *_frame = nullptr;
    std::vector<uint8_t> _output;
};
