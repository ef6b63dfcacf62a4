#pragma once
// Lends an OpenGL context, with the window surface it draws on, to a thread
// of its own for work the window's thread should not wait for. Some work
// can only be done in that very context: a shader's code is built for each
// context at its first drawing, and a texture made in another context of a
// share group holds the group's texture lock while the driver clears its
// memory, so the window's thread would wait at its next upload. While the
// context is lent, the owner's thread must not use it (it is not current
// there, and belongs to the worker's thread); it draws again once the
// context is back.
#include <QObject>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class QOpenGLContext;
class QSurface;
class QThread;

class GLContextLoan {
public:
    // On the thread the context belongs to (the owner's).
    GLContextLoan(QOpenGLContext &context, QSurface &surface);
    // Waits for the context's return.
    ~GLContextLoan();
    GLContextLoan(const GLContextLoan &) = delete;
    GLContextLoan &operator=(const GLContextLoan &) = delete;

    // Lends the context: work runs on the worker's thread with the context
    // current there (current is false when it could not be made current),
    // then returned runs on the owner's thread once the context is back.
    // Not while it is lent; nothing is lent once the loan is being
    // destroyed.
    void lend(std::function<void(bool current)> work, std::function<void()> returned);
    bool isLent() const { return _returnedPending; }
    // Until the context is back, and its returned has run (at once when it
    // is not lent).
    void waitForReturn();

private:
    void run();
    void returnContext();

    QOpenGLContext &_context;
    QSurface &_surface;
    QThread *const _ownerThread;
    QThread *_workerThread = nullptr;
    // Receives the returns on the owner's thread; those still queued when
    // the loan goes are dropped with it.
    QObject _owner;

    std::mutex _mutex;
    std::condition_variable _changed;
    std::function<void(bool)> _work;   // the loan to carry out
    bool _back = true;                 // the context is back with the owner
    bool _stopping = false;
    std::thread _thread;
    // The owner's thread alone.
    std::function<void()> _returned;
    bool _returnedPending = false;
    bool _closing = false;
};
