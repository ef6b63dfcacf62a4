#include "Movie/MovieCloser.h"

#include "Movie/ZMovie.h"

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
    if (movie)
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
        const auto untilOthersBeforeDone = [&] { waitForLane(others, job.othersBefore); };
        if (job.closed) {
            // A movie's output is set up before the movie goes.
            untilOthersBeforeDone();
            job.closed->cleanup();
            job.closed.reset();
        } else {
            job.prepared->prepareAudioOutput(untilOthersBeforeDone);
            if (job.whenPrepared)
                job.whenPrepared();
        }
        lock.lock();
        ++lane.done;
        _changed.notify_all();
    }
}
