#pragma once
// Cancels the opening of a movie that runs on a worker thread: it sets the
// flag the probe reads and tells the movie being opened, if there is one,
// to give up (ZMovie::cancelOpening).
#include "Platform/ZError.h"

#include <atomic>
#include <mutex>

class ZMovie;

// The error of an open superseded by a newer open or a close: no failure
// to tell the user of.
inline ZError movieOpenCancelledError()
{
    return ZError{QStringLiteral("ZelvikMovieOpenDomain"), 1, QString()};
}

class MovieOpenCancel {
public:
    // The flag a probe reads (ZMovieProbeLimits::cancel).
    const std::atomic<bool> &flag() const { return _cancelled; }
    bool isCancelled() const { return _cancelled; }
    // From any thread.
    void cancel();
    // The worker names the movie it opens now, and none once it is done; a
    // movie named after the cancel is cancelled at once.
    void setOpeningMovie(ZMovie *movie);

private:
    std::atomic<bool> _cancelled{false};
    std::mutex _mutex;
    ZMovie *_movie = nullptr;
};
