#pragma once
// Closes movies on a thread of its own, one after another in the order they
// are given. Ending a movie joins its engine's threads, closes its sound
// device and frees its decoders, which under load takes long: the window
// goes on meanwhile. Whoever hands a movie over has let go of it first (its
// view, its observers), so nothing of it reaches the window any more. The
// sound output of a movie being opened is set up on a second thread, in the
// order given, while the movies given before may still be closing: a sound
// server plays their devices side by side. An output of one device (SDL's
// disk and dummy drivers, ALSA's hardware devices, a pass-through output)
// waits until those movies are closed; a movie given to close meanwhile, or
// before its turn came, gets no output, and its close needs none closed. A
// movie's own close, given later, waits for its output to be set up. After
// each close the memory the movie freed goes back to the system. The
// owner's end waits for everything given, so nothing is lost.
#include <condition_variable>
#include <cstdint>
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

    // Cleans the movie up and destroys it on the closing thread, once the
    // outputs given before are set up.
    void close(std::unique_ptr<ZMovie> movie);
    // Sets the movie's sound output up on the preparing thread, then calls
    // `prepared` there; an output of one device waits for the movies given
    // before to be closed. The movie stays the caller's, who gives it to
    // close() to end it; given to close() before its output is set up, it
    // gets none and `prepared` is not called.
    void prepareAudioOutput(ZMovie &movie, std::function<void()> prepared);
    // Until every movie given so far is closed and every output set up (at
    // once when nothing is left).
    void waitUntilClosed();

private:
    // A movie to close, or one whose output to set up (none once the movie
    // is given to close), with the count of the other thread's jobs given
    // before it.
    struct Job {
        std::unique_ptr<ZMovie> closed;
        ZMovie *prepared = nullptr;
        std::function<void()> whenPrepared;
        uint64_t othersBefore = 0;
    };
    // The jobs of one thread.
    struct Lane {
        std::deque<Job> jobs;
        uint64_t given = 0;
        uint64_t done = 0;
        std::thread thread;
    };

    void add(Lane &lane, const Lane &others, Job job);
    // Sets the movie's output up once `closesBefore` closes are done, unless
    // the movie is given to close first; true when it got its output.
    bool prepare(ZMovie &movie, const Lane &closing, uint64_t closesBefore);
    // Runs the lane's jobs in order until the closer ends.
    void run(Lane &lane, const Lane &others);
    // Until `count` jobs of the lane are done.
    void waitForLane(const Lane &lane, uint64_t count);

    std::mutex _mutex;
    std::condition_variable _changed;
    Lane _closing;
    Lane _preparing;
    // The movie whose output the preparing thread sets up now, and whether
    // it has been given to close meanwhile.
    const ZMovie *_preparingNow = nullptr;
    bool _preparingNowClosed = false;
    bool _stopping = false;
};
