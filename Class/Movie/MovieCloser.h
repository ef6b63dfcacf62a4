#pragma once
// Closes movies on a thread of its own, one after another in the order they
// are given. Ending a movie joins its engine's threads, closes its sound
// device and frees its decoders, which under load takes long: the window
// goes on meanwhile. Whoever hands a movie over has let go of it first (its
// view, its observers), so nothing of it reaches the window any more. An
// open that needs the sound device an outgoing movie still holds (SDL's
// disk and dummy drivers and ALSA's hardware devices have one) waits for
// the close; the owner's end waits for every close, so nothing is lost.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

class ZMovie;

class MovieCloser {
public:
    MovieCloser() = default;
    // Waits until every movie given is closed.
    ~MovieCloser();
    MovieCloser(const MovieCloser &) = delete;
    MovieCloser &operator=(const MovieCloser &) = delete;

    // Cleans the movie up and destroys it on the closer's thread.
    void close(std::unique_ptr<ZMovie> movie);
    // Until every movie given so far is closed (at once when none is).
    void waitUntilClosed();

private:
    void run();

    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<std::unique_ptr<ZMovie>> _movies;
    // A movie taken from the queue is being closed.
    bool _closing = false;
    bool _stopping = false;
    std::thread _thread;
};
