/*
 * Plays a movie by handing transport calls to a SystemPlayer and turning the player's callbacks
 * into notifications. In initWithURL the player opens the local file, its tracks are checked, the
 * base class sets itself up, and the track lists are rebuilt from the player's with codec data
 * borrowed from the probe. _player is filled only after that, so the other methods take a null
 * _player to mean no open movie. One mutex guards the state shared with cancelOpening, another the
 * playback error text.
 */
#include "Movie/ZMovie_QuickTime.h"

#include "Platform/NotificationCenter.h"
#include "Platform/SystemLog.h"

#include <algorithm>

namespace {

// The media type names of the system player's tracks.
const QString videoMediaType = QStringLiteral("vide");
const QString soundMediaType = QStringLiteral("soun");

// A track of the system player: its enabled flag is the movie's to keep.
class SystemPlayerTrackImpl : public ZTrackImpl {
public:
    explicit SystemPlayerTrackImpl(int index) : _index(index) {}
    bool isEnabled() const override { return _enabled; }
    void setEnabled(bool enabled) override { _enabled = enabled; }
    int index() const { return _index; }

private:
    int _index;
    bool _enabled = false;
};

}

ZMovie_QuickTime::ZMovie_QuickTime(const SystemPlayerOptions &options) : _options(options) {}

ZMovie_QuickTime::~ZMovie_QuickTime()
{
    cleanup();
}

bool ZMovie_QuickTime::initWithURL(const QUrl &url, MovieInfo &movieInfo, bool digitalAudioOut, ZError *error)
{
    auto player = std::make_unique<SystemPlayer>(_options);
    {
        // A cancel that came before this point is found in the flag and passed on; a later one
        // reaches the player through the pointer. The lock is free while open runs, or
        // cancelOpening would block until it had finished.
        std::lock_guard lock(_openingMutex);
        if (_openingCancelled)
            player->cancelOpen();
        _openingPlayer = player.get();
    }
    int code = 0;
    QString text;
    const bool opened = url.isLocalFile() && player->open(url.toLocalFile(), &code, &text);
    {
        // The pointer does not own the player, so it is withdrawn before a return below can
        // destroy the player.
        std::lock_guard lock(_openingMutex);
        _openingPlayer = nullptr;
    }
    if (!opened) {
        if (error)
            *error = ZError{name(), code, text};
        return false;
    }
    if (const std::optional<ZError> failure = tracksError(player->tracks())) {
        if (error)
            *error = *failure;
        return false;
    }
    if (!ZMovie::initWithURL(url, movieInfo, digitalAudioOut, error))
        return false;

    // The index counts each kind separately: video, audio, audio gives video 0, audio 0 and audio
    // 1. The probe's lists must last through this loop, which looks up codec data in them by that
    // index.
    TrackList videoTracks, audioTracks;
    for (const SystemPlayerTrack &track : player->tracks()) {
        if (track.video)
            videoTracks.push_back(videoTrackWithIndex(int(videoTracks.size()), track, movieInfo));
        else
            audioTracks.push_back(audioTrackWithIndex(int(audioTracks.size()), track, movieInfo));
    }
    // This engine reads the file through the player: the probe's context
    // and its tracks are let go.
    _videoTracks = std::move(videoTracks);
    _audioTracks = std::move(audioTracks);
    movieInfo.videoTracks.clear();
    movieInfo.audioTracks.clear();
    movieInfo.formatContext.reset();

    _player = std::move(player);
    setAspectRatio(_aspectRatio);
    _duration = float(_player->duration());
    _indexedDuration = _duration.load();
    _startTime = 0;
    _volume = 1;
    _muted = false;
    _player->setCallbacks({[this] { post(ZMovieCurrentTimeNotification); },
                           [this] { post(ZMovieEndNotification); },
                           [this](const QString &message) {
                               zLog("QuickTime: %s", qUtf8Printable(message));
                               {
                                   // The text is stored before the notifications go out, so an
                                   // observer finds it in playbackError; the lock ends first
                                   // because that method takes the same mutex.
                                   std::lock_guard lock(_errorMutex);
                                   _playbackError = message;
                               }
                               post(ZMovieErrorNotification);
                               post(ZMovieRateChangeNotification);
                           }});
    return true;
}

std::optional<ZError> ZMovie_QuickTime::tracksError(const std::vector<SystemPlayerTrack> &tracks)
{
    // Only the first video track is measured, and sound is not required: a list of sound tracks
    // alone gives 6, a first size of 1920 x 0 gives 5.
    const auto firstVideo =
        std::find_if(tracks.begin(), tracks.end(), [](const SystemPlayerTrack &track) { return track.video; });
    if (firstVideo == tracks.end())
        return ZError{name(), 6, QStringLiteral("The movie has no video track")};
    if (firstVideo->naturalSize.width() == 0 || firstVideo->naturalSize.height() == 0)
        return ZError{name(), 5, QStringLiteral("The video track has no size")};
    return std::nullopt;
}

std::shared_ptr<ZTrack> ZMovie_QuickTime::videoTrackWithIndex(int index, const SystemPlayerTrack &track,
                                                              const MovieInfo &movieInfo)
{
    auto zTrack = ZTrack::trackWithImpl(std::make_unique<SystemPlayerTrackImpl>(index));
    zTrack->setName(videoMediaType);
    zTrack->setSummary(track.codec);
    zTrack->setEncodedSize(track.naturalSize);
    zTrack->setDisplaySize(track.naturalSize);
    // No movie is set yet, so this changes the flag without calling trackEnabled.
    zTrack->setEnabled(index == 0);
    zTrack->setMovie(this);
    if (size_t(index) < movieInfo.videoTracks.size()) {
        zTrack->setCodecId(movieInfo.videoTracks[size_t(index)]->codecId());
        zTrack->setFps(movieInfo.videoTracks[size_t(index)]->fps());
    }
    return zTrack;
}

std::shared_ptr<ZTrack> ZMovie_QuickTime::audioTrackWithIndex(int index, const SystemPlayerTrack &track,
                                                              const MovieInfo &movieInfo)
{
    // The encoded size is left at zero, by which isVideoTrack tells sound from video.
    auto zTrack = ZTrack::trackWithImpl(std::make_unique<SystemPlayerTrackImpl>(index));
    zTrack->setName(soundMediaType);
    zTrack->setSummary(track.codec);
    zTrack->setEnabled(index == 0);
    zTrack->setMovie(this);
    if (size_t(index) < movieInfo.audioTracks.size()) {
        const ZTrack &probed = *movieInfo.audioTracks[size_t(index)];
        zTrack->setCodecId(probed.codecId());
        zTrack->setAudioChannels(probed.audioChannels());
        zTrack->setAudioSampleRate(probed.audioSampleRate());
    }
    return zTrack;
}

void ZMovie_QuickTime::cancelOpening()
{
    std::lock_guard lock(_openingMutex);
    // The flag is not cleared again, so a later initWithURL on this object is cancelled too.
    _openingCancelled = true;
    if (_openingPlayer)
        _openingPlayer->cancelOpen();
}

void ZMovie_QuickTime::cleanup()
{
    // A second call, such as the destructor's after an explicit cleanup, ends here and does not
    // repeat the base cleanup.
    if (!_player)
        return;
    // Ends the player's thread: no notification comes after this.
    _player.reset();
    ZMovie::cleanup();
}

void ZMovie_QuickTime::post(const QString &notification)
{
    NotificationCenter::defaultCenter().post(notification, static_cast<ZMovie *>(this));
}

void ZMovie_QuickTime::setVolume(float volume)
{
    if (_player)
        _player->setVolume(volume);
    ZMovie::setVolume(volume);
}

void ZMovie_QuickTime::setMuted(bool muted)
{
    if (_player)
        _player->setMuted(muted);
    ZMovie::setMuted(muted);
}

void ZMovie_QuickTime::trackEnabled(ZTrack &track)
{
    // A video track changes nothing in the player. For sound, the index among the sound tracks
    // picks the one to play: enabling the second passes 1.
    const auto *impl = dynamic_cast<const SystemPlayerTrackImpl *>(track.impl());
    if (_player && impl && !track.isVideoTrack())
        _player->selectAudioTrack(impl->index());
}

float ZMovie_QuickTime::currentTime() const
{
    return _player ? float(_player->currentTime()) : 0.0f;
}

float ZMovie_QuickTime::rate() const
{
    return _player ? float(_player->rate()) : 0.0f;
}

void ZMovie_QuickTime::setRate(float rate)
{
    if (!_player)
        return;
    // A negative rate such as -2 becomes 0. The notification follows on the caller's thread, even
    // if the rate is unchanged.
    _player->setRate(std::max(rate, 0.0f));
    post(ZMovieRateChangeNotification);
}

void ZMovie_QuickTime::stepBackward()
{
    if (_player)
        _player->step(-1);
}

void ZMovie_QuickTime::stepForward()
{
    if (_player)
        _player->step(1);
}

void ZMovie_QuickTime::gotoBeginning()
{
    if (_player)
        _player->seek(0);
}

void ZMovie_QuickTime::gotoEnd()
{
    if (_player)
        _player->seek(_player->duration());
}

void ZMovie_QuickTime::gotoTime(float time)
{
    if (!_player)
        return;
    if (time < 0)
        gotoBeginning();
    else if (double(time) > _player->duration())
        gotoEnd();
    else
        _player->seek(time);
}

void ZMovie_QuickTime::seekByTime(float delta)
{
    // The target is limited on the side it moves toward: in a 60 second movie, +10 from 55 gives
    // 60 and -10 from 3 gives 0.
    const float target = currentTime() + delta;
    gotoTime(delta < 0 ? std::max(target, 0.0f) : std::min(target, duration()));
}

QString ZMovie_QuickTime::playbackError() const
{
    std::lock_guard lock(_errorMutex);
    return _playbackError;
}
