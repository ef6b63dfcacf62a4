#pragma once
// The OpenGL frame layer of the FFmpeg engine: it shows the pictures the
// movie gives for the display refreshes. It is asynchronous (asked for a new
// picture at every refresh) exactly while the movie plays; while paused it
// asks the movie once per time notification and redraws when a picture
// came, so that a seek or a frame step shows its picture.
#include "Platform/NotificationCenter.h"
#include "View/PictureLayer.h"

#include <QObject>

#include <cstdint>

class ZMovieLayer_FFMPEG : public PictureLayer {
public:
    ZMovieLayer_FFMPEG() = default;
    ~ZMovieLayer_FFMPEG() override;

    // The movie is not owned: its owner hands the view none before it goes.
    ZMovie *movie() const override { return _movie; }
    void setMovie(ZMovie *movie) override;
    QSizeF pictureSize() const override;

protected:
    ZPictureRef nextPicture(std::optional<uint64_t> displayTime) override;

private:
    // Run on the posting thread; they hand their work to the main thread.
    // On the movie's threads; `serial` is the movie's at setMovie.
    void playbackRateChanged(ZMovie *movie, uint64_t serial);
    void currentTimeChanged(ZMovie *movie, uint64_t serial);

    ZMovie *_movie = nullptr;
    // Counts the movies set, on the main thread: what a movie's thread asks
    // for is done only while that movie is still the one set (a later movie
    // may have the address of a freed one).
    uint64_t _movieSerial = 0;
    ObserverRegistration _timeObserver;
    ObserverRegistration _rateObserver;
    // Receiver of the work handed to the main thread; calls still queued when
    // the layer goes are dropped with it.
    QObject _mainThread;
};
