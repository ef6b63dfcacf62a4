/*
 * Holds a callback back until a window is exposed, then leaves it to the event loop. A filter
 * object owned by the window waits for the event; if the window is already exposed or has no
 * handle, the work is queued at once. Either way a zero timer bound to the context runs it, never
 * the caller's own stack.
 */
#include "Interface/FirstExposure.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// Watches the window until its first exposure, then queues the work and goes.
class FirstExposureWatch : public QObject {
public:
    FirstExposureWatch(QWindow *window, QObject *context, std::function<void()> work)
        : QObject(window), _context(context), _work(std::move(work))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            // deleteLater() takes effect only later, so the filter is removed now; another expose
            // event would otherwise queue the work after it was moved away.
            watched->removeEventFilter(this);
            if (_context)
                QTimer::singleShot(0, _context.data(), std::move(_work));
            deleteLater();
        }
        return false;
    }

private:
    // Becomes null if the context is destroyed during the wait, and the work is then dropped.
    QPointer<QObject> _context;
    std::function<void()> _work;
};

}

void afterFirstExposure(QWidget *window, QObject *context, std::function<void()> work)
{
    // A shown widget has its window.
    QWindow *handle = window->windowHandle();
    if (!handle || handle->isExposed()) {
        QTimer::singleShot(0, context, std::move(work));
        return;
    }
    new FirstExposureWatch(handle, context, std::move(work));
}
