/*
 * Hands the context back and forth between the owner's thread and one worker thread. lend gives
 * the worker the context and the work, run carries it out and gives the context back, and
 * returnContext then runs the callback on the owner's thread, from its event loop or from
 * waitForReturn. The mutex guards the work and the flags that both threads wait on; the callback
 * and its flag stay with the owner's thread.
 */
#include "View/GLContextLoan.h"

#include "Platform/FatalAssert.h"

#include <QOpenGLContext>
#include <QThread>

#include <utility>

GLContextLoan::GLContextLoan(QOpenGLContext &context, QSurface &surface)
    : _context(context), _surface(surface), _ownerThread(QThread::currentThread())
{
    _thread = std::thread(&GLContextLoan::run, this);
}

GLContextLoan::~GLContextLoan()
{
    // Set before the wait, so that a callback run by it cannot lend the context again.
    _closing = true;
    waitForReturn();
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    _thread.join();
}

void GLContextLoan::lend(std::function<void(bool current)> work, std::function<void()> returned)
{
    Z_ASSERT(!_returnedPending);
    if (_closing)
        return;
    // A context still current on this thread could not be made current on the worker's.
    if (QOpenGLContext::currentContext() == &_context)
        _context.doneCurrent();
    _returned = std::move(returned);
    _returnedPending = true;
    std::unique_lock lock(_mutex);
    // The worker's thread is known once it runs, long before the first loan.
    _changed.wait(lock, [this] { return _workerThread != nullptr; });
    // A context is made current only on the thread it belongs to.
    _context.moveToThread(_workerThread);
    _back = false;
    _work = std::move(work);
    _changed.notify_all();
}

void GLContextLoan::waitForReturn()
{
    if (!_returnedPending)
        return;
    {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [this] { return _back; });
    }
    returnContext();
}

void GLContextLoan::returnContext()
{
    // Flag and callback are both cleared before the call, so that the callback may itself lend.
    if (!std::exchange(_returnedPending, false))
        return;
    if (const std::function<void()> returned = std::exchange(_returned, nullptr))
        returned();
}

void GLContextLoan::run()
{
    std::unique_lock lock(_mutex);
    _workerThread = QThread::currentThread();
    _changed.notify_all();
    for (;;) {
        _changed.wait(lock, [this] { return _stopping || _work; });
        // Work is looked at before stopping, so a loan already handed over is still carried out.
        if (!_work)
            return;
        const std::function<void(bool)> work = std::exchange(_work, nullptr);
        lock.unlock();
        const bool current = _context.makeCurrent(&_surface);
        work(current);
        if (current)
            _context.doneCurrent();
        // Qt lets an object be moved only from the thread it belongs to, so the worker must give
        // the context back, and before _back lets the owner use it.
        _context.moveToThread(_ownerThread);
        lock.lock();
        _back = true;
        _changed.notify_all();
        QMetaObject::invokeMethod(&_owner, [this] { returnContext(); }, Qt::QueuedConnection);
    }
}
