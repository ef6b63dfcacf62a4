#pragma once
// Plays a movie on a clock of its own, faster than real time: the clock moves
// from event to event, a display refresh every 1/60 s taking the picture due
// then and an audio callback every output buffer pulling one buffer from a
// FakeAudioSink. It notes when the shown picture turns white and when a tone
// begins after silence, both in host seconds, so that the offset between
// picture and sound can be measured on AudioClips::flashToneClip().
#include "Movie/ZMovie_FFMPEG.h"
#include "support/FakeAudioSink.h"
#include "support/ManualClock.h"

#include <QString>

class FFAudioTrack;

#include <limits>
#include <memory>
#include <vector>

class AudioSyncProbe {
public:
    static constexpr double refreshInterval = 1.0 / 60;
    // One audio buffer of 1/60 s at 48 kHz, unless another is asked for.
    static constexpr int defaultBufferFrames = 800;
    static constexpr double outputLatency = 0.02;

    // Opens the movie with its audio output playing into the probe's sink,
    // which is pulled `bufferFrames` frames at a time.
    explicit AudioSyncProbe(const QString &path, int bufferFrames = defaultBufferFrames);
    ~AudioSyncProbe();

    bool isOpen() const { return _opened; }
    ZMovie_FFmpeg &movie() { return *_movie; }

    // How the probe's display shows the pictures it takes.
    struct Display {
        // It tells the movie that it shows them and reports each one on the
        // screen: at once, except the first after each play() or
        // seekAndPlay(), which is on the screen `firstShownAfter` seconds
        // after it was taken (a busy display, a window laid out anew), or
        // never when that is infinite (a display that does not tell).
        bool shows = true;
        double firstShownAfter = 0;
        // That long after taking the first picture after a play or a seek,
        // the display finds it cannot draw (no OpenGL) and tells the movie
        // that it does not show pictures, as a hidden one; infinite: never.
        double givesUpAfter = std::numeric_limits<double>::infinity();
    };
    // The display from now on, as the program's view does it; before, the
    // probe tells the movie nothing, as a display that does not show. The
    // flashes are counted from when the sound may follow them: when they are
    // shown, or taken by a display that does not show them, or when the
    // display gives up.
    void setDisplay(const Display &display);

    // Steps through `seconds` of the clock, pulling sound but taking no
    // picture, as before the display shows the movie.
    void idle(double seconds);
    // Starts playing and steps through `seconds` of the clock.
    void play(double seconds);
    // Plays at `rate` and steps through `seconds` of the clock.
    void playAt(double rate, double seconds);
    // Steps through `seconds` of the clock as it plays on (or stays paused).
    void run(double seconds);
    // Pauses and steps through `seconds` of the clock, pulling sound, with
    // the display taking no picture, as the program's view does while paused.
    void pause(double seconds);
    // Asks for a seek while playing, then steps through `seconds`.
    void seekAndPlay(double time, double seconds);
    // On AudioClips::shortFlashToneClip(): plays over the flash at 2 s,
    // pauses, plays on, plays from about 4 s to 6 s at rate 2 and on at
    // rate 1 over the flash at 7 s, seeks to 10.5 s and plays over the flash
    // at 12 s.
    void playThroughAPauseARateChangeAndASeek();

    double now() const { return _clock.nowSeconds(); }
    // Host seconds of every flash shown.
    const std::vector<double> &flashes() const { return _flashes; }
    // Host seconds of every tone start heard.
    const std::vector<double> &toneStarts() const { return _toneStarts; }
    // Every sample pulled from the output, interleaved, and its format.
    const std::vector<float> &output() const { return _output; }
    const AudioSink::Format &outputFormat() const { return _sink->format(); }

    // Tone start - flash, in seconds, for every flash seen, matched with the
    // tone start nearest to it (none farther than 0.25 s: such a flash has
    // no tone and gives no offset). The times of the flashes go into
    // `flashTimes` (movie seconds of the pictures) when it is given.
    std::vector<double> offsets(std::vector<double> *flashTimes = nullptr) const;

private:
    void steps(double seconds, bool showPictures);
    void showPicture(double now);
    void pullSound();
    // The display shows the first picture after a play or a seek, or gives up.
    void displayEvent();

    TestSupport::ManualClock _clock;
    int _bufferFrames;
    FakeAudioSink *_sink = nullptr; // owned by the audio track while its output runs
    FFAudioTrack *_audioTrack = nullptr;
    std::unique_ptr<ZMovie_FFmpeg> _movie;
    bool _opened = false;
    // Host seconds of the next display refresh and audio callback.
    double _nextRefresh = 0, _nextPull = 0;
    // The display, whether the first picture after a play or a seek is still
    // to come, and the host seconds when the one taken is shown or the
    // display gives up (infinite when it is neither).
    Display _display{.shows = false};
    bool _drawsNextLate = false;
    double _nextDisplayEvent;
    bool _white = false;
    double _lastLoud = -1e9;          // host seconds of the last loud sample
    std::vector<double> _flashes;     // host seconds
    std::vector<double> _flashTimes;  // movie seconds of the white pictures
    std::vector<double> _toneStarts;  // host seconds
    std::vector<float> _output;
};
