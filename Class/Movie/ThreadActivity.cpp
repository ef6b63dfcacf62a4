#include "Movie/ThreadActivity.h"

void ThreadActivity::add(int threads)
{
    if (_whole)
        _whole->add(threads);
    if (_busy.fetch_add(threads) + threads != 0 || _watchers == 0)
        return;
    // A watcher between its look at the count and its sleep holds the mutex.
    { std::lock_guard lock(_mutex); }
    _idle.notify_all();
}

bool ThreadActivity::waitUntilIdle(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(_mutex);
    ++_watchers;
    const bool idle = _idle.wait_for(lock, timeout, [this] { return _busy == 0; });
    --_watchers;
    return idle;
}
