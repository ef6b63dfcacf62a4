/*
 * Passes jobs from the owner's thread to the worker through one slot guarded by the mutex, and
 * sends completions back as queued calls. Each start and cancel raises the serial, so a completion
 * can tell on arrival whether it is outdated. The serial and the busy flag are read and changed on
 * the owner's thread alone.
 */
#include "Platform/WorkerThread.h"

#include "Platform/BackgroundPriority.h"

#include <QMetaObject>

WorkerThread::WorkerThread(QObject *parent) : QObject(parent) {}

WorkerThread::~WorkerThread()
{
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        _waiting.reset();
    }
    _wake.notify_one();
    // The join comes before the members are destroyed, because run still uses the mutex and the
    // slot.
    if (_thread.joinable())
        _thread.join();
}

void WorkerThread::start(std::function<void()> work, std::function<void()> completion)
{
    _busy = true;
    {
        std::lock_guard lock(_mutex);
        _waiting = Job{++_serial, std::move(work), std::move(completion)};
    }
    _wake.notify_one();
    startThread();
}

void WorkerThread::startThread()
{
    if (!_thread.joinable())
        _thread = std::thread(&WorkerThread::run, this);
}

void WorkerThread::cancel()
{
    // Outdates a completion already queued; work that has begun still runs to its end.
    ++_serial;
    _busy = false;
    std::lock_guard lock(_mutex);
    _waiting.reset();
}

void WorkerThread::run()
{
    lowerThreadPriorityForBackgroundWork();
    for (;;) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || _waiting; });
            if (_stopping)
                return;
            job = std::move(*_waiting);
            _waiting.reset();
        }
        // Runs without the lock, so start and cancel do not wait for it.
        job.work();
        // Queued to this object: it runs on the owner's thread, and not at
        // all once the worker is gone.
        QMetaObject::invokeMethod(this, [this, serial = job.serial, completion = std::move(job.completion)] {
            if (serial != _serial)
                return;
            _busy = false;
            if (completion)
                completion();
        }, Qt::QueuedConnection);
    }
}
