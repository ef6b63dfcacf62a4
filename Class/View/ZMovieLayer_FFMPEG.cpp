/*
 * Ties the layer to one movie through its time and rate notifications and asks it for pictures.
 * The observers run on the movie's threads, so they only read the rate and queue the rest to the
 * main thread. Each queued call carries the serial of its setMovie and does nothing once another
 * movie is set.
 */
#include "View/ZMovieLayer_FFMPEG.h"

#include "Movie/ZMovie.h"

// Removes the observers and the picture while the members they use still exist.
ZMovieLayer_FFMPEG::~ZMovieLayer_FFMPEG()
{
    setMovie(nullptr);
}

void ZMovieLayer_FFMPEG::setMovie(ZMovie *movie)
{
    if (movie == _movie)
        return;
    _timeObserver.reset();
    _rateObserver.reset();
    dropPicture();
    _movie = movie;
    // The observers capture this copy, so _movieSerial itself is read on the main thread only.
    const uint64_t serial = ++_movieSerial;
    if (movie) {
        NotificationCenter &center = NotificationCenter::defaultCenter();
        _timeObserver = ObserverRegistration(
            center, center.addObserver(ZMovieCurrentTimeNotification, movie,
                                       [this, movie, serial](const Notification &) { currentTimeChanged(movie, serial); }));
        _rateObserver = ObserverRegistration(
            center, center.addObserver(ZMovieRateChangeNotification, movie,
                                       [this, movie, serial](const Notification &) { playbackRateChanged(movie, serial); }));
    }
    // Sets the starting state; later changes come through playbackRateChanged.
    setAsynchronous(movie && movie->rate() > 0);
}

QSizeF ZMovieLayer_FFMPEG::pictureSize() const
{
    return _movie ? _movie->adjustedSizeByAspectRatio() : QSizeF();
}

ZPictureRef ZMovieLayer_FFMPEG::nextPicture(std::optional<uint64_t> displayTime)
{
    return _movie ? _movie->nextImage(displayTime) : nullptr;
}

void ZMovieLayer_FFMPEG::playbackRateChanged(ZMovie *movie, uint64_t serial)
{
    const bool playing = movie->rate() != 0;
    QMetaObject::invokeMethod(&_mainThread, [this, serial, playing] {
        if (serial == _movieSerial)
            setAsynchronous(playing);
    }, Qt::QueuedConnection);
}

void ZMovieLayer_FFMPEG::currentTimeChanged(ZMovie *movie, uint64_t serial)
{
    if (movie->rate() != 0)
        return;
    QMetaObject::invokeMethod(&_mainThread, [this, serial] {
        if (serial == _movieSerial)
            updateImageNow();
    }, Qt::QueuedConnection);
}
