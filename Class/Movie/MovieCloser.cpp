#include "Movie/MovieCloser.h"

#include "Movie/ZMovie.h"

#include <malloc.h>

MovieCloser::~MovieCloser()
{
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    for (Lane *lane : {&_closing, &_preparing})
        if (lane->thread.joinable())
            lane->thread.join();
}

void MovieCloser::close(std::unique_ptr<ZMovie> movie)
{
    if (!movie)
        return;
    {
        // An output not set up yet is no longer wanted.
        std::lock_guard lock(_mutex);
        for (Job &job : _preparing.jobs)
            if (job.prepared == movie.get())
                job = Job{nullptr, nullptr, {}, job.othersBefore};
        if (_preparingNow == movie.get())
            _preparingNowClosed = true;
    }
    add(_closing, _preparing, {std::move(movie), nullptr, {}});
}

void MovieCloser::prepareAudioOutput(ZMovie &movie, std::function<void()> prepared)
{
    add(_preparing, _closing, {nullptr, &movie, std::move(prepared)});
}

void MovieCloser::add(Lane &lane, const Lane &others, Job job)
{
    {
        std::lock_guard lock(_mutex);
        job.othersBefore = others.given;
        lane.jobs.push_back(std::move(job));
        ++lane.given;
        if (!lane.thread.joinable())
            lane.thread = std::thread(&MovieCloser::run, this, std::ref(lane), std::cref(others));
    }
    _changed.notify_all();
}

void MovieCloser::waitUntilClosed()
{
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return _closing.done == _closing.given && _preparing.done == _preparing.given; });
}

void MovieCloser::waitForLane(const Lane &lane, uint64_t count)
{
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [&] { return lane.done >= count; });
}

bool MovieCloser::prepare(ZMovie &movie, const Lane &closing, uint64_t closesBefore)
{
    {
        std::lock_guard lock(_mutex);
        _preparingNow = &movie;
        _preparingNowClosed = false;
    }
    bool setUp = true;
    movie.prepareAudioOutput([&] {
        // The movie's own close ends the wait: it needs no device any more.
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [&] { return closing.done >= closesBefore || _preparingNowClosed; });
        setUp = !_preparingNowClosed;
        return setUp;
    });
    std::lock_guard lock(_mutex);
    _preparingNow = nullptr;
    // A movie closed once its output is set up was still prepared.
    return setUp;
}

void MovieCloser::run(Lane &lane, const Lane &others)
{
    std::unique_lock lock(_mutex);
    for (;;) {
        // The queue is emptied before the thread ends.
        _changed.wait(lock, [&] { return _stopping || !lane.jobs.empty(); });
        if (lane.jobs.empty())
            return;
        Job job = std::move(lane.jobs.front());
        lane.jobs.pop_front();
        lock.unlock();
        if (job.closed) {
            // A movie's output is set up before the movie goes.
            waitForLane(others, job.othersBefore);
            job.closed->cleanup();
            job.closed.reset();
            // What the movie freed stays with the allocator otherwise, spread
            // over the arenas of the threads that made it.
            malloc_trim(0);
        } else if (job.prepared) {
            const bool prepared = prepare(*job.prepared, others, job.othersBefore);
            if (prepared && job.whenPrepared)
                job.whenPrepared();
        }
        lock.lock();
        ++lane.done;
        _changed.notify_all();
    }
}
