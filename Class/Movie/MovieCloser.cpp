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
    if (!movie)
        return;
    {
        std::lock_guard lock(_mutex);
        _movies.push_back(std::move(movie));
        if (!_thread.joinable())
            _thread = std::thread(&MovieCloser::run, this);
    }
    _changed.notify_all();
}

void MovieCloser::waitUntilClosed()
{
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return _movies.empty() && !_closing; });
}

void MovieCloser::run()
{
    std::unique_lock lock(_mutex);
    for (;;) {
        // The queue is emptied before the thread ends.
        _changed.wait(lock, [this] { return _stopping || !_movies.empty(); });
        if (_movies.empty())
            return;
        std::unique_ptr<ZMovie> movie = std::move(_movies.front());
        _movies.pop_front();
        _closing = true;
        lock.unlock();
        movie->cleanup();
        movie.reset();
        lock.lock();
        _closing = false;
        _changed.notify_all();
    }
}
