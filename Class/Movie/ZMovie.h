#pragma once
// The abstract movie every other part talks to. The class operations probe a
// file with FFmpeg before an engine is chosen (in the engines' module,
// Movie/MovieEngine.h); an instance holds what the engines share (URL,
// tracks, times, sizes, aspect ratio, volume) and answers the transport
// operations by doing nothing until an engine overrides them.
#include "Movie/MovieInfo.h"
#include "Movie/ZTrack.h"
#include "Platform/ZError.h"
#include "Platform/ZPicture.h"

#include <QSizeF>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <cstdint>
#include <optional>
#include <vector>

// Posted with the movie as sender and no user info, on any thread.
inline const QString ZMovieCurrentTimeNotification = QStringLiteral("ZMovieCurrentTimeNotification");
inline const QString ZMovieRateChangeNotification = QStringLiteral("ZMovieRateChangeNotification");
inline const QString ZMovieEndNotification = QStringLiteral("ZMovieEndNotification");
inline const QString ZMovieIndexedDurationNotification =
    QStringLiteral("ZMovieIndexedDurationNotification");
// The movie stopped on an error while playing; playbackError says which.
inline const QString ZMovieErrorNotification = QStringLiteral("ZMovieErrorNotification");

// What bounds a probe besides FFmpeg's own read limits: a time after which
// it gives up, and a flag that cancels it from another thread.
struct ZMovieProbeLimits {
    double seconds = 20;
    const std::atomic<bool> *cancel = nullptr;
    // The streams' first key pictures are decoded and no further: for a
    // file whose header gives the rates and sizes (a recorder's own), the
    // pixel formats are all the probe has to learn by decoding.
    bool firstPicturesOnly = false;
};

class ZMovie {
public:
    using TrackList = std::vector<std::shared_ptr<ZTrack>>;

    // The error domain of the probe.
    static inline const QString errorDomain = QStringLiteral("Zelvik");

    ZMovie() = default;
    virtual ~ZMovie() = default;
    ZMovie(const ZMovie &) = delete;
    ZMovie &operator=(const ZMovie &) = delete;

    // A file URL must name a readable file (codes 1 missing, 2 unreadable);
    // other URLs pass.
    static bool checkMovieURL(const QUrl &url, ZError *error);
    using ProbeLimits = ZMovieProbeLimits;
    // Opens the file, reads its streams and makes one track per video and
    // audio stream. Codes 1, 2, 8 (cannot open, also when the engines'
    // module cannot be loaded), 9 (no stream information, also when the
    // probe ran out of time or was cancelled), 10 (no video stream);
    // nothing stays open on failure. It may take long on a slow or damaged
    // card (and the first call loads the engines): callers run it off the
    // window's thread.
    static bool getMovieInfo(MovieInfo &info, const QUrl &url, ZError *error,
                             const ProbeLimits &limits = {});
    // The probe's tracks (Movie/MovieProbe.cpp, in the engines' module).
    static std::shared_ptr<ZTrack> videoTrackWithAVStream(AVStream *stream, int streamIndex);
    static std::shared_ptr<ZTrack> audioTrackWithAVStream(AVStream *stream, int streamIndex);
    // One track gets the name itself; more get it followed by " 1", " 2"...
    static void setNamesForTracks(const TrackList &tracks, const QString &defaultName);
    // The engine's name, also its error domain: empty for the base.
    static QString name() { return QString(); }
    static int videoCodecIdFromFFmpegCodecId(AVCodecID codec, const QString &fourCC);
    static int audioCodecIdFromFFmpegCodecId(AVCodecID codec);

    // Takes the record's tracks and values; fails when the file is gone.
    virtual bool initWithURL(const QUrl &url, MovieInfo &movieInfo, bool digitalAudioOut,
                             ZError *error);
    // Ends the movie; called once by its owner before it goes, on any thread
    // once nothing else calls the movie.
    virtual void cleanup();
    // Off the window's thread, before the owner enables the movie's tracks:
    // the sound output of the track that plays first is set up ahead, since
    // opening a sound device can take long. An output whose device plays
    // alone first calls `untilDeviceFree`, which returns once the movies
    // closed before have closed theirs, false when this movie is being
    // closed meanwhile: it then sets up nothing. Engines without one ignore
    // it.
    virtual void prepareAudioOutput(const std::function<bool()> & /*untilDeviceFree*/) {}
    // Whether that output is set up (or the movie needs none); a
    // prepareAudioOutput that found no device leaves it false.
    virtual bool isAudioOutputPrepared() const { return true; }
    // From any thread while initWithURL runs on another: an engine whose
    // opening can wait long (the system player's discovery) gives up at once
    // and initWithURL fails. Engines that open quickly ignore it.
    virtual void cancelOpening() {}

    virtual QUrl url() const { return _url; }
    virtual int64_t fileSize() const { return _fileSize; }
    virtual int32_t bitRate() const { return _bitRate; }
    virtual const TrackList &videoTracks() const { return _videoTracks; }
    virtual const TrackList &audioTracks() const { return _audioTracks; }
    // Those of the selected video track.
    virtual QSizeF displaySize() const;
    virtual QSizeF encodedSize() const;
    virtual float startTime() const { return _startTime; }
    virtual float duration() const { return _duration; }
    virtual float fps() const { return _fps; }
    // Called by ZTrack::setEnabled after it changed the track.
    virtual void trackEnabled(ZTrack &) {}
    virtual void trackDisabled(ZTrack &) {}
    virtual float indexedDuration() const { return _indexedDuration; }
    // From the index builder: a changed value is stored and announced.
    virtual void indexedDurationUpdated(float duration);
    virtual void indexingFinished() {}
    virtual bool hasAC3Codec() const { return _hasAC3Codec; }
    virtual bool hasDTSCodec() const { return _hasDTSCodec; }
    virtual bool supportsAC3DigitalOut() const { return false; }
    virtual bool supportsDTSDigitalOut() const { return false; }
    virtual float preferredVolume() const { return _preferredVolume; }
    virtual float volume() const { return _volume; }
    virtual bool muted() const { return _muted; }
    virtual void setVolume(float volume) { _volume = volume; }
    virtual void setMuted(bool muted) { _muted = muted; }
    // The sound from movie time `time` on plays muted, to the sample, also
    // what the output has been given ahead of the time heard (infinity:
    // none). muted() does not change.
    virtual void muteSoundFrom(float) {}
    // Modes: 0 display size, 1 encoded size, 2 4:3, 3 16:9, 4 1.85:1, 5 2.35:1.
    virtual int aspectRatio() const { return _aspectRatio; }
    virtual QSizeF adjustedSizeByAspectRatio() const { return _adjustedSize; }
    virtual void setAspectRatio(int mode);
    virtual int getSelectVideoTrack() const { return mSelectVideoTrack; }
    virtual void setSelectVideoTrack(int index) { mSelectVideoTrack = index; }
    virtual void setDuration(float duration) { _duration = duration; }
    virtual void setIndexDuration(float duration) { _indexedDuration = duration; }

    // Transport, in seconds; rate is a multiple of normal speed, 0 paused.
    virtual float currentTime() const { return 0; }
    virtual float rate() const { return 0; }
    virtual void setRate(float) {}
    virtual void stepBackward() {}
    virtual void stepForward() {}
    virtual void gotoBeginning() {}
    virtual void gotoEnd() {}
    virtual void gotoTime(float) {}
    virtual void seekByTime(float) {}
    // What stopped the movie while it played; empty while nothing did.
    virtual QString playbackError() const { return QString(); }
    // The picture to show at the display refresh stamped `hostTime` (host
    // clock nanoseconds; none when the refresh has no stamp). None means:
    // keep showing what is shown.
    virtual ZPictureRef nextImage(std::optional<uint64_t> hostTime);
    // The display tells whether it shows the pictures it takes (a view that
    // is hidden, minimised or cannot draw does not) and, while it does, when
    // each is on the screen (pictureShown): the sound after an open or a seek
    // then waits for the first of them. A display that stops showing lets go
    // of the picture it had taken, as if shown then.
    virtual void setDisplayShowsPictures(bool) {}
    // The last picture taken by nextImage was shown at `hostTime` (host clock
    // nanoseconds, the buffer swap).
    virtual void pictureShown(uint64_t) {}
    // How the movie view takes the pictures: from nextImage (the FFmpeg
    // engine), from takeSystemPlayerPicture (the system-player engine), or
    // not at all.
    enum class PictureSource { none, nextImage, systemPlayer };
    virtual PictureSource pictureSource() const { return PictureSource::none; }
    // The newest picture the system player delivered, once; none while no
    // new one came.
    virtual ZPictureRef takeSystemPlayerPicture() const { return nullptr; }

protected:
    const ZTrack *selectedVideoTrack() const;

    QUrl _url;
    TrackList _videoTracks;
    TrackList _audioTracks;
    bool _hasAC3Codec = false;
    bool _hasDTSCodec = false;
    float _startTime = 0;
    // Given by the owner after the engine's threads have started (a
    // recording's own length), and read by them.
    std::atomic<float> _duration{0};
    int64_t _fileSize = 0;
    int32_t _bitRate = 0;
    float _fps = 0;
    std::atomic<float> _indexedDuration{0};
    float _preferredVolume = 1;
    float _volume = 1;
    // Read by the audio output's callback.
    std::atomic<bool> _muted{false};
    int _aspectRatio = 0;
    QSizeF _adjustedSize{0, 0};
    int mSelectVideoTrack = 0;
};
