#pragma once
// The FFmpeg engine's audio track. In analog mode the command thread decodes
// each packet as it is read, converts the samples to 16-bit interleaved of at
// most two channels and queues them with their movie time; the audio sink's
// render callback takes them in step with the movie clock, dropping late
// samples, playing silence while they are early and handing small
// differences to the movie as a clock correction. In pass-through mode
// (AC-3 and DTS to a digital output) nothing is decoded: each frame becomes
// an IEC 61937 burst, queued in blocks of one device cycle with its time,
// and the digital sink takes the blocks by the same rules.
#include "Movie/AudioDataQueue.h"
#include "Movie/AudioRawDataQueue.h"
#include "Movie/AudioSampleConverter.h"
#include "Movie/AudioTempo.h"
#include "Movie/FFTrack.h"
#include "Platform/AudioSink.h"
#include "Platform/DigitalAudioSink.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>

class FFAudioTrack : public FFTrack {
public:
    // 100 seconds of 48 kHz 16-bit stereo sound.
    static constexpr uint32_t dataQueueCapacity = 19200000;
    // The largest piece of decoded samples queued at once; larger frames are
    // queued in pieces of this size.
    static constexpr uint32_t maxChunkBytes = 192000;
    // The error code of an output that did not set up (never reported: the
    // track is disabled instead).
    static constexpr int outputErrorCode = 15;
    // 256 blocks of bursts: about 8 seconds of AC-3 at 48 kHz.
    static constexpr uint32_t rawDataQueueCapacity = 1572864;

    FFAudioTrack(AVStream *stream, int streamIndex);
    ~FFAudioTrack() override;

    // Opens the decoder (codes 11, 12) and makes the sample queue, so that
    // packets that reach the track before its output starts are decoded and
    // kept. passThrough selects the digital mode for AC-3 and DTS.
    bool initTrack(int *errorCode, bool passThrough);
    void cleanupTrack() override;
    // Stops the output; the track has no thread of its own.
    void quit() override;

    // True for AC-3 and DTS, the codecs that can pass through undecoded.
    bool isAc3Dts() const;
    bool isPassThrough() const { return _passThrough; }

    // Start and stop the output of the track's mode, on the main thread. A
    // running output is not started twice; one that does not set up leaves
    // the track disabled and not running.
    void startAudio();
    void stopAudio();
    // Sets the output up without starting it, off the main thread while the
    // main thread enables none of the audio tracks; the next startAudio
    // starts it, the next stopAudio (the track disabled) closes it. After a
    // preparation that found no output the next startAudio leaves the track
    // disabled without trying again; a stopAudio forgets the failure. An
    // output whose device plays alone (pass-through, or a sink that does not
    // open beside others) first calls `untilDeviceFree`, and sets up
    // nothing when it returns false.
    void prepareAudio(const std::function<bool()> &untilDeviceFree);
    // The output is set up (prepared or running).
    bool hasOutput() const { return _prepared || _running; }

    float volume() const override { return _volume; }
    void setVolume(float volume) override { _volume = volume; }

    // On the command thread: analog mode decodes and queues the samples.
    void putPacket(AVPacket *packet) override;
    // Empties the queue and resets the decoder (seek). Analog mode then drops
    // the samples before firstWanted (seconds), and stretches the sound to
    // the play rate at the same pitch; pass-through plays only at rate 1.
    void clearQueue(double firstWanted, double rate = 1);

    // The output's format: the stream's rate, at most two channels.
    int outputSampleRate() const { return _converter.sampleRate(); }
    int outputChannels() const { return _converter.channels(); }
    uint32_t queuedBytes() const { return _dataQueue ? _dataQueue->dataSize() : 0; }
    // The time of the first queued sample as the output last saw it.
    double nextDecodedTime() const { return _nextDecodedTime; }
    // Pass-through: complete blocks of bursts waiting for the output.
    uint32_t queuedBlocks() const { return _rawDataQueue ? _rawDataQueue->dataSize() / AudioRawDataQueue::blockBytes : 0; }
    // Frames no burst could carry (an oversize AC-3 frame, a DTS packet
    // without a core that fits), dropped.
    uint64_t droppedFrames() const { return _droppedFrames; }

private:
    // The output of the track's mode; false when it does not set up.
    bool initOutput(const std::function<bool()> &untilDeviceFree);
    // Analog mode (FFAudioTrack_Analog.cpp).
    bool initAudioUnit();
    bool initAnalogAudio(int *errorCode, const std::function<bool()> &untilDeviceFree);
    void cleanupAnalogAudio();
    void startAnalogAudio();
    void stopAnalogAudio();
    void decodePacket(AVPacket *packet);
    void queueSamples(const uint8_t *samples, uint32_t size, int64_t pts);
    // Queues stretched samples after the ones before.
    void queueStretched(const AudioTempo::Samples &samples);
    // Queues samples whose first plays at movie time `time`.
    void queueTimed(const uint8_t *samples, uint32_t size, double time);
    // Until the queue has room for `bytes`, a quit, a seek or a disable.
    void waitForRoom(uint32_t bytes);
    // Until hasRoom, a quit, a seek or a disable; wakes at least every
    // `drain` (the output takes data without notifying anyone).
    void waitUntil(const std::function<bool()> &hasRoom, std::chrono::duration<double> drain);
    void resetDecoder();
    void clearAnalogDataQueue(double firstWanted, double rate);
    // The sink's render callback.
    void nextAudio(float *samples, int frames, uint64_t hostTime);

    // Whether an output callback stamped `hostTime` may play, on the
    // movie's state; *clock is the movie time it will be heard at.
    bool outputMayPlay(uint64_t hostTime, double *clock) const;
    // Pass-through mode (FFAudioTrack_Digital.cpp).
    bool initDigitalAudio(int *errorCode, const std::function<bool()> &untilDeviceFree);
    void cleanupDigitalAudio();
    void startDigitalAudio();
    void stopDigitalAudio();
    void putDigitalAudioPacket(AVPacket *packet);
    void enqueueAc3Data(AVPacket *packet);
    void enqueueDtsData(AVPacket *packet);
    void enqueueBurst(const uint8_t *burst, size_t size, const AVPacket *packet);
    void clearDigitalDataQueue();
    // The digital sink's render callback.
    void nextDigitalAudio(uint8_t *buffer, size_t bytes, uint64_t hostTime);

    std::atomic<float> _volume{1.0f};
    bool _passThrough = false;
    bool _prepared = false;  // set up by prepareAudio, not started
    bool _preparationFailed = false;  // prepareAudio found no output
    double PTS_TO_SEC = 0;
    std::unique_ptr<AudioSink> _audioUnit;
    std::unique_ptr<AudioDataQueue> _dataQueue;
    FramePtr _decodedFrame;
    AudioSampleConverter _converter;
    AudioTempo _tempo;
    // The play rate the queued sound is for; the movie time of the next
    // stretched sample (NaN until the first after a seek), and the time just
    // after the last sample stretched.
    double _queuedRate = 1;
    double _stretchedTime = 0;
    double _stretchInputEnd = 0;
    std::atomic<double> _nextDecodedTime{0};
    int64_t _nextAudioPts = 0;
    // A seek's target until its first samples are queued; -inf otherwise.
    double _firstWanted = -std::numeric_limits<double>::infinity();
    bool _bigEndian = false;
    std::unique_ptr<DigitalAudioSink> _digitalSink;
    // The pass-through outputs of the process, open or closing: such an
    // output takes its device alone, so an analog one set up meanwhile waits
    // for the earlier movies' closes too.
    static inline std::atomic<int> passThroughOutputs{0};
    std::unique_ptr<AudioRawDataQueue> _rawDataQueue;
    std::atomic<uint64_t> _droppedFrames{0};
};
