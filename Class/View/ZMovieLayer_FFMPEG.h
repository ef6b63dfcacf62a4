#pragma once
// The OpenGL frame layer of the FFmpeg engine: it shows the pictures the
// movie gives for the display refreshes. It is asynchronous (asked for a new
// picture at every refresh) exactly while the movie plays; while paused it
// asks the movie once per time notification and redraws when a picture
// came, so that a seek or a frame step shows its picture.
#include "Platform/NotificationCenter.h"
#include "View/PictureLayer.h"

#include <QObject>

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
    void playbackRateChanged(ZMovie *movie);
    void currentTimeChanged(ZMovie *movie);

    ZMovie *_movie = nullptr;
    ObserverRegistration _timeObserver;
    ObserverRegistration _rateObserver;
    // Receiver of the work handed to the main thread; calls still queued when
    // the layer goes are dropped with it.
    QObject _mainThread;
};
