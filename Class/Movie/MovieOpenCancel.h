#pragma once
// Cancels the opening of a movie that runs on a worker thread: it sets the
// flag the probe reads and tells the movie being opened, if there is one,
// to give up (ZMovie::cancelOpening).
#include <atomic>
#include <mutex>

class ZMovie;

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
