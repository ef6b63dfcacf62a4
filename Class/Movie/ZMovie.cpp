/*
 * Checks a movie's URL, passes the probe on to the engines' module and keeps the state of an
 * opened movie. getMovieInfo has a MovieInfo filled, and initWithURL takes its tracks and values
 * after checking the URL itself. The sizes come from the selected video track, and setAspectRatio
 * works out the adjusted size from them when it is called. Failures found here go through fail(),
 * which fills the caller's ZError if there is one.
 */
#include "Movie/ZMovie.h"

#include "Movie/MovieEngine.h"
#include "Platform/FileSystemName.h"
#include "Platform/NotificationCenter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The constant false lets a caller report and leave in one statement.
bool fail(ZError *error, int code, const QString &description)
{
    if (error)
        *error = ZError{ZMovie::errorDomain, code, description};
    return false;
}

// Whether the first byte of the path can be read. Permissions alone do not
// tell: root may open every file, yet reading a folder fails for anyone. A
// pipe is opened without waiting for a writer.
bool canReadFrom(const QString &path)
{
    const std::optional<struct stat> info = FileSystemName::status(path);
    if (!info)
        return false;
    // A pipe or a device is left alone: opening a pipe would pair with its
    // writer, and a read would take bytes meant for the movie.
    if (!S_ISREG(info->st_mode) && !S_ISDIR(info->st_mode))
        return true;
    // O_NONBLOCK still matters after the type test: the path may have become a pipe since, and the
    // open would then wait for a writer.
    const int descriptor = ::open(FileSystemName::encode(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    char byte;
    // An empty file reads 0 bytes and counts as readable, while a folder opens but fails the read.
    // EAGAIN only says that no data is there yet.
    const bool readable = ::read(descriptor, &byte, 1) >= 0 || errno == EAGAIN;
    ::close(descriptor);
    return readable;
}

// The single-precision ratios of the fixed aspect-ratio modes 2 to 5.
constexpr float fixedAspectRatios[] = {4.0f / 3.0f, 16.0f / 9.0f, 1.85f, 2.35f};

}

bool ZMovie::checkMovieURL(const QUrl &url, ZError *error)
{
    if (!url.isLocalFile())
        return true;
    const QString path = url.toLocalFile();
    // A status that fails for whatever reason is reported as a missing file, code 1.
    if (!FileSystemName::status(path))
        return fail(error, 1, QString::fromLocal8Bit(std::strerror(ENOENT)));
    if (!canReadFrom(path))
        return fail(error, 2, QString::fromLocal8Bit(std::strerror(EACCES)));
    return true;
}

bool ZMovie::getMovieInfo(MovieInfo &info, const QUrl &url, ZError *error, const ProbeLimits &limits)
{
    QString whyMissing;
    if (const MovieEngine *engine = movieEngine(&whyMissing))
        return engine->getMovieInfo(info, url, error, limits);
    return fail(error, 8, QStringLiteral("The movie engines cannot be loaded: %1").arg(whyMissing));
}

void ZMovie::setNamesForTracks(const TrackList &tracks, const QString &defaultName)
{
    if (tracks.size() == 1) {
        tracks.front()->setName(defaultName);
        return;
    }
    for (size_t i = 0; i < tracks.size(); ++i)
        tracks[i]->setName(QStringLiteral("%1 %2").arg(defaultName).arg(i + 1));
}

bool ZMovie::initWithURL(const QUrl &url, MovieInfo &movieInfo, bool, ZError *error)
{
    // Nothing is assigned before the check passes, so a failed call leaves the movie as it was.
    if (!checkMovieURL(url, error))
        return false;
    _url = url;
    // The lists are copied but the tracks are shared with movieInfo: a track renamed through one
    // is renamed in both.
    _videoTracks = movieInfo.videoTracks;
    _audioTracks = movieInfo.audioTracks;
    _hasAC3Codec = movieInfo.hasAC3Codec;
    _hasDTSCodec = movieInfo.hasDTSCodec;
    _startTime = movieInfo.startTime;
    _duration = movieInfo.duration;
    _fileSize = movieInfo.fileSize;
    _bitRate = movieInfo.bitRate;
    _fps = movieInfo.fps;
    _indexedDuration = 0;
    _preferredVolume = _volume = 1;
    _muted = false;
    _aspectRatio = 0;
    mSelectVideoTrack = 0;
    return true;
}

void ZMovie::cleanup()
{
    _videoTracks.clear();
    _audioTracks.clear();
    _url.clear();
}

const ZTrack *ZMovie::selectedVideoTrack() const
{
    // An index outside the list gives null, and so does every index once cleanup() has emptied the
    // list; both sizes are then 0 by 0.
    if (mSelectVideoTrack < 0 || size_t(mSelectVideoTrack) >= _videoTracks.size())
        return nullptr;
    return _videoTracks[size_t(mSelectVideoTrack)].get();
}

QSizeF ZMovie::displaySize() const
{
    const ZTrack *track = selectedVideoTrack();
    return track ? track->displaySize() : QSizeF(0, 0);
}

QSizeF ZMovie::encodedSize() const
{
    const ZTrack *track = selectedVideoTrack();
    return track ? track->encodedSize() : QSizeF(0, 0);
}

void ZMovie::indexedDurationUpdated(float duration)
{
    if (duration == _indexedDuration)
        return;
    // Stored before the post, so that an observer asking for the indexed duration finds the new
    // value.
    _indexedDuration = duration;
    NotificationCenter::defaultCenter().post(ZMovieIndexedDurationNotification, this);
}

// The fixed ratios keep the display width and change the height: mode 3 takes
// fixedAspectRatios[1], so a width of 1920 gives a height of about 1080. Mode 0 and unknown modes
// take the display size.
void ZMovie::setAspectRatio(int mode)
{
    _aspectRatio = mode;
    const QSizeF display = displaySize();
    if (mode == 1)
        _adjustedSize = encodedSize();
    else if (mode >= 2 && mode <= 5)
        _adjustedSize = QSizeF(display.width(), display.width() / double(fixedAspectRatios[mode - 2]));
    else
        _adjustedSize = display;
}

ZPictureRef ZMovie::nextImage(std::optional<uint64_t>)
{
    return nullptr;
}
