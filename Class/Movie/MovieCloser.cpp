#include "Movie/MovieCloser.h"

#include "Movie/ZMovie.h"

MovieCloser::~MovieCloser()
{
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    if (_thread.joinable())
        _thread.join();
}

void MovieCloser::close(std::unique_ptr<ZMovie> movie)
{
    if (movie)
        add({std::move(movie), nullptr, {}});
}

void MovieCloser::prepareAudioOutput(ZMovie &movie, std::function<void()> prepared)
{
    add({nullptr, &movie, std::move(prepared)});
}

void MovieCloser::add(Job job)
{
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
        if (!_thread.joinable())
            _thread = std::thread(&MovieCloser::run, this);
    }
    _changed.notify_all();
}

void MovieCloser::waitUntilClosed()
{
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return _jobs.empty() && !_working; });
}

void MovieCloser::run()
{
    std::unique_lock lock(_mutex);
    for (;;) {
        // The queue is emptied before the thread ends.
        _changed.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        if (_jobs.empty())
            return;
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        _working = true;
        lock.unlock();
        if (job.closed) {
            job.closed->cleanup();
            job.closed.reset();
        } else {
            job.prepared->prepareAudioOutput();
            if (job.whenPrepared)
                job.whenPrepared();
        }
        lock.lock();
        _working = false;
        _changed.notify_all();
    }
}
