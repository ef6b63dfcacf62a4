/*
 * Lends a movie view to a black window and puts the folder browser beside it. The constructor
 * notes where the view came from before reparenting it, and the return relies on that record.
 * While the browser is visible the view is laid out at its preview rectangle; once the browser is
 * hidden the view fills the window and the key filter takes effect.
 */
#include "FullNavigationHost.h"

#include "FullNavDelegate.h"
#include "FullNavView.h"
#include "ZMovieView.h"

#include <QKeyEvent>

FullNavigationHost::FullNavigationHost(std::unique_ptr<FullNavDelegate> delegate, ZMovieView *movieView,
                                       TimerScheduler &scheduler)
    : _delegate(std::move(delegate)), _movieView(movieView)
{
    setObjectName(QStringLiteral("fullNavigationWindow"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    if (_movieView) {
        // Recorded before setParent, which changes the parent, what the geometry refers to and the
        // visibility.
        _movieViewParent = _movieView->parentWidget();
        _movieViewGeometry = _movieView->geometry();
        _movieViewWasHidden = _movieView->isHidden();
        _movieView->setParent(this);
        _movieView->hide();
        _movieView->installEventFilter(this);
        // A key press reaches the focused inner widget first, so the children are filtered as
        // well.
        for (QWidget *child : _movieView->findChildren<QWidget *>())
            child->installEventFilter(this);
    }
    _navView = new FullNavView(*_delegate, _movieView, scheduler, this);
    _navView->setFocus();
}

FullNavigationHost::~FullNavigationHost()
{
    returnMovieView();
}

// A second call, as from the destructor after an explicit return, finds another parent and does
// nothing.
void FullNavigationHost::returnMovieView()
{
    // Without its window the movie view goes with this one.
    if (!_movieView || _movieView->parentWidget() != this || !_movieViewParent)
        return;
    _movieView->removeEventFilter(this);
    for (QWidget *child : _movieView->findChildren<QWidget *>())
        child->removeEventFilter(this);
    _movieView->setParent(_movieViewParent);
    _movieView->setGeometry(_movieViewGeometry);
    _movieView->setVisible(!_movieViewWasHidden);
}

void FullNavigationHost::resizeEvent(QResizeEvent *)
{
    _navView->setGeometry(width() / 2, 0, width() - width() / 2, height());
    if (_movieView && !_navView->isHidden())
        _movieView->setGeometry(_navView->previewRect());
    else if (_movieView)
        _movieView->setGeometry(rect());
}

bool FullNavigationHost::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !_navView->isHidden())
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Escape && key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // The movie playing full size goes back to the list.
    _navView->closeCurrent();
    // Consumed, so the movie view does not act on the key as well.
    return true;
}
