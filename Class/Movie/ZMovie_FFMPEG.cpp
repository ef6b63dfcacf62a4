// Opening the FFmpeg engine: decoders, main tracks, volume, track changes,
// and its tear-down.
#include "Movie/ZMovie_FFMPEG.h"

#include "Movie/FFAudioTrack.h"
#include "Movie/FFIndexer.h"
#include "Movie/FFVideoTrack.h"
#include "Platform/FatalAssert.h"
#include "Platform/NotificationCenter.h"
#include "Platform/SdlAudioSink.h"

#include <algorithm>
#include <malloc.h>
#include <mutex>
#include <string_view>

namespace {

constexpr double openReadSeconds = 10;

FFmpegEngineOptions boundedOptions(FFmpegEngineOptions options)
{
    options.videoQueueCapacity = std::clamp(options.videoQueueCapacity, FFmpegEngineOptions::minVideoQueueCapacity,
                                            FFmpegEngineOptions::maxVideoQueueCapacity);
    return options;
}

// The engine's threads come and go with every movie, and each thread that
// allocates first gets an arena of the allocator's own: what the threads of
// closed movies freed stays spread over up to eight arenas a processor (20
// MB more after 300 opens of cut recordings, 1 MB in two). Two serve
// without contention a player whose threads allocate little per picture.
void limitAllocatorArenas()
{
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_ARENA_MAX, 2); });
}

template <class Track>
Track *firstEnabled(const std::vector<Track *> &tracks)
{
    for (Track *track : tracks)
        if (track->isEnabled())
            return track;
    return nullptr;
}

}

ZMovie_FFmpeg::ZMovie_FFmpeg(HostClock &hostClock, FFmpegEngineOptions options)
    : _hostClock(hostClock), _options(boundedOptions(std::move(options)))
{
    limitAllocatorArenas();
    _commandSignal.setActivity(&_activity);
    _decodeSignal.setActivity(&_decodeActivity);
}

ZMovie_FFmpeg::~ZMovie_FFmpeg()
{
    cleanup();
}

bool ZMovie_FFmpeg::initWithURL(const QUrl &url, MovieInfo &movieInfo, bool digitalAudioOut,
                                ZError *error)
{
    if (!url.isLocalFile()) {
        if (error)
            *error = ZError{name(), 10000, QStringLiteral("Not a local file")};
        return false;
    }
    if (!ZMovie::initWithURL(url, movieInfo, digitalAudioOut, error))
        return false;
    _quitRequested = false;
    // From here on a read or seek that stalls (a slow or pulled card, a
    // huge damaged file) ends when the movie is closed.
    ReadInterrupt &interrupt = *movieInfo.readInterrupt;
    interrupt.setCancelFlag(&_quitRequested);
    // What a track reads while opening (a first picture) is bounded in time.
    interrupt.setDeadline(openReadSeconds);
    int code = 0;
    const bool opened = initAVCodec(&code, digitalAudioOut, movieInfo.formatContext.get());
    interrupt.clearDeadline();
    if (!opened) {
        interrupt.setCancelFlag(nullptr);
        if (error)
            *error = ZError{name(), code,
                            QStringLiteral("The decoders could not be opened (%1)").arg(code)};
        // The tracks that opened are closed again; the record keeps its
        // demuxing context for the next engine.
        _quitRequested = true;
        cleanupPlayback();
        cleanupAVCodec();
        for (const auto &track : _videoTracks)
            track->setMovie(nullptr);
        for (const auto &track : _audioTracks)
            track->setMovie(nullptr);
        ZMovie::cleanup();
        return false;
    }
    _readInterrupt = std::move(movieInfo.readInterrupt);
    _formatContext.reset(movieInfo.formatContext.release());
    _readPacket.reset(av_packet_alloc());
    Z_ASSERT(_readPacket);
    initPlayback();
    _currentTime = _lastDecodedTime = 0;
    _soundClock.forget();
    _refreshPace = RefreshPace{};
    setAspectRatio(_aspectRatio);
    initIndexer();
    _opened = true;
    return true;
}

bool ZMovie_FFmpeg::initAVCodec(int *errorCode, bool digitalAudioOut, AVFormatContext *formatContext)
{
    const int capacity = _options.videoQueueCapacity;
    const bool fast = _options.useFastDecoding;
    for (const auto &zTrack : _videoTracks) {
        FFVideoTrack *track = videoTrackOf(*zTrack);
        track->setHost(this);
        // A track that does not open stays in the list, disabled for good;
        // the engine never touches it again.
        if (track->initTrack(errorCode, capacity, fast, formatContext, !_mainVideoTrack)) {
            _ffVideoTracks.push_back(track);
            if (!_mainVideoTrack)
                _mainVideoTrack = track;
            zTrack->setEnabled(track == _mainVideoTrack);
        }
        zTrack->setMovie(this);
    }
    TrackList openedAudioTracks;
    for (const auto &zTrack : _audioTracks) {
        FFAudioTrack *track = audioTrackOf(*zTrack);
        const bool passThrough = digitalAudioOut && track->isAc3Dts();
        if (track->initTrack(errorCode, passThrough)) {
            if (!_mainAudioTrack)
                _mainAudioTrack = track;
            zTrack->setEnabled(track == _mainAudioTrack);
            track->setHost(this);
            zTrack->setMovie(this);
            _ffAudioTracks.push_back(track);
            openedAudioTracks.push_back(zTrack);
        } else {
            zTrack->setEnabled(false);
        }
    }
    _audioTracks = std::move(openedAudioTracks);
    return _mainVideoTrack != nullptr;
}

void ZMovie_FFmpeg::initIndexer()
{
    const FFVideoTrack *track = _mainVideoTrack;
    const bool avi = std::string_view(_formatContext->iformat->name).find("avi") != std::string_view::npos;
    if (!avi || track->isIndexComplete()) {
        _indexedDuration = _duration.load();
        return;
    }
    // Seeks are held at the indexed part, which the builder extends.
    _indexedDuration = 0;
    _indexer = FFIndexer::initWithMovie(*this, _quitRequested, _formatContext.get(), track->streamIndex(),
                                        _frameReadMutex);
}

void ZMovie_FFmpeg::setIndexDuration(float duration)
{
    _indexedDurationFloor = duration;
    ZMovie::setIndexDuration(duration);
}

void ZMovie_FFmpeg::indexedDurationUpdated(float duration)
{
    ZMovie::indexedDurationUpdated(std::max(duration, _indexedDurationFloor.load()));
}

void ZMovie_FFmpeg::prepareAudioOutput(const std::function<bool()> &untilDeviceFree)
{
    // The first track is the one enabled unless other choices are remembered.
    if (!_ffAudioTracks.empty())
        _ffAudioTracks.front()->prepareAudio(untilDeviceFree);
}

bool ZMovie_FFmpeg::isAudioOutputPrepared() const
{
    return _ffAudioTracks.empty() || _ffAudioTracks.front()->hasOutput();
}

void ZMovie_FFmpeg::trackEnabled(ZTrack &track)
{
    if (FFVideoTrack *video = videoTrackOf(track)) {
        // The newly shown camera starts at the picture on screen.
        if (video->isOpened() && video == enabledVideoTrack())
            seekShownTrackToCurrentTime();
        return;
    }
    if (FFAudioTrack *audio = audioTrackOf(track)) {
        // An output that does not set up leaves the track disabled.
        audio->startAudio();
        if (!audio->isEnabled())
            return;
        FFAudioTrack *none = nullptr;
        _mainAudioTrack.compare_exchange_strong(none, audio);
        // The reading is ahead of the clock: a track enabled after the start
        // is read again from the current picture, so that it is heard now.
        if (_currentTime > 0)
            seekShownTrackToCurrentTime();
    }
}

void ZMovie_FFmpeg::trackDisabled(ZTrack &track)
{
    if (FFVideoTrack *video = videoTrackOf(track)) {
        if (!video->isOpened())
            return;
        {
            std::lock_guard lock(_trackMutex);
            // With no other track to show (the other camera's stream did
            // not open), the shown one stays.
            if (video == _mainVideoTrack) {
                if (FFVideoTrack *vTrack = firstEnabled(_ffVideoTracks))
                    _mainVideoTrack = vTrack;
                else
                    video->setEnabled(true);
            }
        }
        // The track shown now starts at the current picture, and the seek
        // clears the queue of the one disabled.
        seekShownTrackToCurrentTime();
        return;
    }
    if (FFAudioTrack *audio = audioTrackOf(track)) {
        audio->stopAudio();
        if (audio != _mainAudioTrack)
            return;
        _mainAudioTrack = firstEnabled(_ffAudioTracks);
    }
}

void ZMovie_FFmpeg::setVolume(float volume)
{
    for (FFAudioTrack *track : _ffAudioTracks)
        track->setVolume(volume);
    ZMovie::setVolume(volume);
}

void ZMovie_FFmpeg::setMuted(bool muted)
{
    for (FFAudioTrack *track : _ffAudioTracks)
        track->setVolume(muted ? 0.0f : _volume);
    ZMovie::setMuted(muted);
}

void ZMovie_FFmpeg::cleanup()
{
    if (!_opened)
        return;
    _opened = false;
    _quitRequested = true;
    // A seek may wait for the index builder, which sees the quit flag at
    // once and lets it go; the builder goes once the command thread has.
    if (_indexer)
        _indexer->wakeUp();
    cleanupPlayback();
    _indexer.reset();
    cleanupAVCodec();
    _readPacket.reset();
    _formatContext.reset();
    _readInterrupt.reset();
    ZMovie::cleanup();
}

void ZMovie_FFmpeg::cleanupAVCodec()
{
    for (FFVideoTrack *track : _ffVideoTracks) {
        std::lock_guard lock(_trackMutex);
        if (track == _mainVideoTrack)
            _mainVideoTrack = nullptr;
        track->cleanupTrack();
    }
    for (FFAudioTrack *track : _ffAudioTracks)
        track->cleanupTrack();
    _ffVideoTracks.clear();
    _ffAudioTracks.clear();
    _mainAudioTrack = nullptr;
}

FFVideoTrack *ZMovie_FFmpeg::videoTrackOf(const ZTrack &track) const
{
    return dynamic_cast<FFVideoTrack *>(track.impl());
}

FFAudioTrack *ZMovie_FFmpeg::audioTrackOf(const ZTrack &track) const
{
    return dynamic_cast<FFAudioTrack *>(track.impl());
}

void ZMovie_FFmpeg::postNotification(const QString &notificationName)
{
    NotificationCenter::defaultCenter().post(notificationName, static_cast<ZMovie *>(this));
}

std::unique_ptr<AudioSink> ZMovie_FFmpeg::makeAudioSink()
{
    if (_options.audioSinkFactory)
        return _options.audioSinkFactory();
    return std::make_unique<SdlAudioSink>(_hostClock);
}

std::unique_ptr<DigitalAudioSink> ZMovie_FFmpeg::makeDigitalAudioSink()
{
    if (_options.digitalAudioSinkFactory)
        return _options.digitalAudioSinkFactory();
    return makeDefaultDigitalAudioSink(_hostClock);
}
