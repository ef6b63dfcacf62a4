/*
 * Plays a movie against a clock moved by hand and a fake audio sink, and records when white
 * pictures are shown and when tones are heard. The play, pause and seek methods set the engine's
 * state and then let time pass in steps(), which handles picture refreshes, sound pulls and
 * display events in order of time. showPicture() and pullSound() collect the flashes and tone
 * starts that offsets() pairs up afterwards. The movie must have opened before time is run.
 */
#include "support/AudioSyncProbe.h"

#include "Movie/FFAudioTrack.h"

#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace {

// The picture is white where its centre's luma is high (UYVY: Y at odd bytes).
bool isWhite(const ZPicture &picture)
{
    // UYVY takes two bytes a pixel with luma second, so for a width of 64 the centre's luma is
    // byte 65 of the row.
    const uint8_t *row = picture.data + size_t(picture.stride) * size_t(picture.height / 2);
    return row[(picture.width / 2) * 2 + 1] > 200;
}

}

AudioSyncProbe::AudioSyncProbe(const QString &path, int bufferFrames)
    : _bufferFrames(bufferFrames), _nextDisplayEvent(std::numeric_limits<double>::infinity())
{
    _nextRefresh = _nextPull = _clock.nowSeconds();
    FFmpegEngineOptions options;
    // A deep picture queue lets the decoder run well ahead of the clock.
    options.videoQueueCapacity = FFmpegEngineOptions::maxVideoQueueCapacity;
    // The engine owns the sink; _sink only observes it and is valid as long as the engine keeps
    // it. The factory captures this, so the probe must stay where it was built.
    options.audioSinkFactory = [this] {
        auto sink = std::make_unique<FakeAudioSink>(_clock, outputLatency);
        _sink = sink.get();
        return sink;
    };
    MovieInfo info;
    ZError error;
    const QUrl url = QUrl::fromLocalFile(path);
    if (!ZMovie::getMovieInfo(info, url, &error))
        return;
    _movie = std::make_unique<ZMovie_FFmpeg>(_clock, std::move(options));
    if (!_movie->initWithURL(url, info, false, &error) || _movie->audioTracks().empty())
        return;
    _audioTrack = dynamic_cast<FFAudioTrack *>(_movie->audioTracks().front()->impl());
    _movie->audioTracks().front()->setEnabled(true);
    // Reached only when each earlier step succeeded; enabling the track just before is what should
    // have started a sink.
    _opened = _audioTrack && _sink && _sink->isRunning();
}

AudioSyncProbe::~AudioSyncProbe()
{
    if (_movie)
        _movie->cleanup();
    // Released here, while the clock that the movie and its sink refer to still exists.
    _movie.reset();
}

void AudioSyncProbe::setDisplay(const Display &display)
{
    _display = display;
    _movie->setDisplayShowsPictures(display.shows);
}

// Time passes and sound is still pulled, but no pictures are taken from the engine.
void AudioSyncProbe::idle(double seconds)
{
    steps(seconds, false);
}

void AudioSyncProbe::play(double seconds)
{
    // Makes the next picture taken stand for the first one a display has to get ready, which may
    // appear late.
    _drawsNextLate = true;
    _movie->setRate(1);
    run(seconds);
}

void AudioSyncProbe::playAt(double rate, double seconds)
{
    _drawsNextLate = true;
    _movie->setRate(float(rate));
    run(seconds);
}

void AudioSyncProbe::run(double seconds)
{
    steps(seconds, true);
}

void AudioSyncProbe::pause(double seconds)
{
    _movie->setRate(0);
    idle(seconds);
}

void AudioSyncProbe::seekAndPlay(double time, double seconds)
{
    _drawsNextLate = true;
    _movie->gotoTime(float(time));
    run(seconds);
}

// On a clip with flashes at 2, 7 and 12 s, the movie nominally reaches 3, stops, then reaches 4, 6
// and 7.5, and after the seek runs from 10.5 to 13. Each flash thus follows a different kind of
// change.
void AudioSyncProbe::playThroughAPauseARateChangeAndASeek()
{
    play(3);
    _movie->setRate(0);
    run(0.7);
    _movie->setRate(1);
    run(1);
    _movie->setRate(2);
    run(1);
    _movie->setRate(1);
    run(1.5);
    seekAndPlay(10.5, 2.5);
}

void AudioSyncProbe::steps(double seconds, bool showPictures)
{
    const double end = _clock.nowSeconds() + seconds;
    const double pullInterval = double(_bufferFrames) / _sink->format().sampleRate;
    for (;;) {
        const double next = std::min({_nextRefresh, _nextPull, _nextDisplayEvent});
        // An event due exactly at the end waits for the next call; the due times are members, so
        // it is neither lost nor handled twice.
        if (next >= end)
            break;
        // The engine's threads run in real time: before the clock moves on
        // they read and decode as far ahead as their queues let them.
        if (!_movie->waitUntilIdle(std::chrono::seconds(30)))
            ADD_FAILURE() << "the engine's threads did not settle";
        _clock.advanceTo(uint64_t(std::llround(next * HostClock::ticksPerSecond)));
        // Exact comparison works because next is a copy of one of these values. Events due
        // together are handled in one turn, including a display event that showPicture() has just
        // set for this instant.
        if (next == _nextRefresh) {
            if (showPictures)
                showPicture(next);
            _nextRefresh += refreshInterval;
        }
        if (next == _nextPull) {
            pullSound();
            _nextPull += pullInterval;
        }
        if (next == _nextDisplayEvent)
            displayEvent();
    }
}

void AudioSyncProbe::showPicture(double now)
{
    if (ZPictureRef picture = _movie->nextImage(_clock.now())) {
        // As the program's view: a picture taken while one is still being
        // drawn is shown with it.
        double shown = now;
        if (std::isfinite(_nextDisplayEvent)) {
            shown = _nextDisplayEvent;
        } else if (_display.shows && _drawsNextLate) {
            _drawsNextLate = false;
            // Whichever comes first, showing or giving up, becomes the pending event. If both are
            // infinite nothing is scheduled.
            const double after = std::min(_display.firstShownAfter, _display.givesUpAfter);
            if (std::isfinite(after))
                shown = _nextDisplayEvent = now + after;
        } else if (_display.shows && std::isfinite(_display.firstShownAfter)) {
            _movie->pictureShown(_clock.now());
        }
        const bool white = isWhite(*picture);
        // Only the change from black to white counts, so a picture that stays white for two
        // seconds is one flash.
        if (white && !_white) {
            _flashes.push_back(shown);
            _flashTimes.push_back(picture->time);
        }
        _white = white;
    }
}

void AudioSyncProbe::pullSound()
{
    const std::vector<float> &samples = _sink->pull(_bufferFrames);
    _output.insert(_output.end(), samples.begin(), samples.end());
    const int channels = _sink->format().channels;
    const double rate = _sink->format().sampleRate;
    // The time at which the first sample of this pull is heard, not when it is pulled.
    const double stamp = _clock.nowSeconds() + outputLatency;
    for (size_t i = 0; i < samples.size(); i += size_t(channels)) {
        // Only the first channel is looked at. The tone also falls below this level around its
        // zero crossings, but for well under a millisecond, far less than the silence needed for a
        // new start.
        if (std::fabs(samples[i]) <= 0.1f)
            continue;
        // A loud sample after a tenth of a second without one starts a tone.
        const double time = stamp + double(i / size_t(channels)) / rate;
        if (time - _lastLoud > 0.1)
            _toneStarts.push_back(time);
        _lastLoud = time;
    }
}

void AudioSyncProbe::displayEvent()
{
    // Cleared first, so that the next picture is no longer held back for this event.
    _nextDisplayEvent = std::numeric_limits<double>::infinity();
    if (_display.givesUpAfter < _display.firstShownAfter) {
        _display.shows = false;
        _movie->setDisplayShowsPictures(false);
    } else {
        _movie->pictureShown(_clock.now());
    }
}

std::vector<double> AudioSyncProbe::offsets(std::vector<double> *flashTimes) const
{
    std::vector<double> result;
    for (size_t f = 0; f < _flashes.size(); ++f) {
        // Stands for no tone found; the limit below discards it.
        double best = 1e9;
        for (double tone : _toneStarts)
            if (std::fabs(tone - _flashes[f]) < std::fabs(best))
                best = tone - _flashes[f];
        // A flash with no tone within a quarter of a second is left out, so the result may be
        // shorter than the list of flashes. A flash at 2.00 and a tone at 2.03 give 0.03: positive
        // means the sound is late.
        if (std::fabs(best) > 0.25)
            continue;
        result.push_back(best);
        if (flashTimes)
            flashTimes->push_back(_flashTimes[f]);
    }
    return result;
}
