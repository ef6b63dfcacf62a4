#pragma once
// Closes movies on a thread of its own, one after another in the order they
// are given. Ending a movie joins its engine's threads, closes its sound
// device and frees its decoders, which under load takes long: the window
// goes on meanwhile. Whoever hands a movie over has let go of it first (its
// view, its observers), so nothing of it reaches the window any more. The
// sound output of a movie being opened is set up on the same thread, in
// the same order: an output of one device (SDL's disk and dummy drivers,
// ALSA's hardware devices) is free only once the movies before have closed
// theirs, and the movie's own close, given later, comes after. The owner's
// end waits for everything given, so nothing is lost.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class ZMovie;

class MovieCloser {
public:
    MovieCloser() = default;
    // Waits until everything given is done.
    ~MovieCloser();
    MovieCloser(const MovieCloser &) = delete;
    MovieCloser &operator=(const MovieCloser &) = delete;

    // Cleans the movie up and destroys it on the closer's thread.
    void close(std::unique_ptr<ZMovie> movie);
    // Sets the movie's sound output up on the closer's thread once the
    // movies given before are closed, then calls `prepared` there. The
    // movie stays the caller's, who gives it to close() to end it.
    void prepareAudioOutput(ZMovie &movie, std::function<void()> prepared);
    // Until every movie given so far is closed and every output set up (at
    // once when nothing is left).
    void waitUntilClosed();

private:
    // A movie to close, or one whose output to set up.
    struct Job {
        std::unique_ptr<ZMovie> closed;
        ZMovie *prepared = nullptr;
        std::function<void()> whenPrepared;
    };

    void add(Job job);
    void run();

    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<Job> _jobs;
    // A job taken from the queue is running.
    bool _working = false;
    bool _stopping = false;
    std::thread _thread;
};
