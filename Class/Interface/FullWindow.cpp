/*
 * Holds the movie view in a black borderless window and sends mouse moves, whether they land on
 * the window or on the view, through one path that restores the pointer and may show the play
 * panel. What the window shows is settled when the view arrives: an open movie fills it, otherwise
 * a browser is built beside the preview. Selection requests go to that browser and do nothing
 * without one.
 */
#include "FullWindow.h"

#include "FullNavDelegate.h"
#include "FullNavView.h"
#include "FullScreenPlayPanel.h"
#include "MovieWindowTitle.h"
#include "Platform/UserDefaults.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "View/ZMovieView.h"
#include "WindowLevel.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

FullWindow::FullWindow(QScreen *screen, FullNavDelegate &delegate, TimerScheduler &scheduler, UserDefaults &defaults)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), _delegate(delegate), _scheduler(scheduler),
      _defaults(defaults)
{
    setObjectName(QStringLiteral("fullWindow"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    if (screen) {
        setScreen(screen);
        setGeometry(screen->geometry());
    }
    winId();
}

FullWindow::~FullWindow()
{
    // The override cursor belongs to the application, so a blank one left behind would outlive
    // this window.
    showCursor();
}

void FullWindow::setMovieURL(const QUrl &url)
{
    setWindowMovieURL(this, url);
}

void FullWindow::watchMouse(QWidget *widget, bool watch)
{
    // A widget without mouse tracking is handed no move without a button,
    // and neither are its event filters.
    widget->setMouseTracking(watch);
    if (watch)
        widget->installEventFilter(this);
    else
        widget->removeEventFilter(this);
}

void FullWindow::setMovieView(ZMovieView *view)
{
    _movieView = view;
    view->setParent(this);
    watchMouse(view, true);
    if (_delegate.movie()) {
        view->setGeometry(rect());
        // Needed because setParent hides a widget.
        view->show();
        view->setFocus();
        return;
    }
    _navView = new FullNavView(_delegate, view, _scheduler, this);
    _navView->setGeometry(width() / 2, 0, width() - width() / 2, height());
    _navView->show();
    _navView->setFocus();
    view->setGeometry(_navView->previewRect());
    view->hide();
}

void FullWindow::releaseMovieView()
{
    if (!_movieView)
        return;
    watchMouse(_movieView, false);
    // The view remains a child of this window until it is reparented; dropping the pointer keeps
    // later resizes from moving it.
    _movieView = nullptr;
}

bool FullWindow::isNavigating() const
{
    // The browser is hidden while a movie opened from it plays full size; isNavigation is still
    // true then, but this is false.
    return _navView && !_navView->isHidden();
}

bool FullWindow::isPreviewing() const
{
    return isNavigating() && _movieView && !_movieView->isHidden();
}

void FullWindow::selectUpper()
{
    if (_navView)
        _navView->selectUpper();
}

void FullWindow::selectLower()
{
    if (_navView)
        _navView->selectLower();
}

void FullWindow::selectMovie(const QUrl &url)
{
    if (_navView)
        _navView->selectMovie(url);
}

void FullWindow::openCurrent()
{
    if (_navView)
        _navView->openCurrent();
}

bool FullWindow::closeCurrent()
{
    if (_playPanel && _playPanel->isVisible())
        _playPanel->orderOut();
    return _navView && _navView->closeCurrent();
}

bool FullWindow::canCloseCurrent() const
{
    return _navView && _navView->canCloseCurrent();
}

void FullWindow::mouseMoved(const QPoint &globalPosition)
{
    // A reported move brings the pointer back even when the tests below keep the panel away.
    showCursor();
    if (!_acceptsMouseMoved || !_playPanel || !isVisible() || !frameGeometry().contains(globalPosition) ||
        isNavigating() || !_defaults.boolForKey(ZKey::UsePlayPanel))
        return;
    _playPanel->showPanel();
    const QRect panel = _playPanel->frameGeometry();
    // The panel gets its own coordinates: with its corner at (600, 900), a pointer at (650, 920)
    // is passed on as (50, 20).
    if (panel.contains(globalPosition))
        _playPanel->mouseMoved(globalPosition - panel.topLeft());
}

void FullWindow::hideCursorUntilMouseMoves()
{
    if (_cursorHidden)
        return;
    // Qt stacks override cursors, so the flag pairs one push with one restore; a second push would
    // leave the pointer blank after showCursor.
    _cursorHidden = true;
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
}

void FullWindow::showCursor()
{
    if (!_cursorHidden)
        return;
    _cursorHidden = false;
    QGuiApplication::restoreOverrideCursor();
}

void FullWindow::setDesktopLevel(bool desktop)
{
    _desktopLevel = desktop;
    WindowLevel::setStacking(this, desktop ? WindowLevel::Stacking::Desktop : WindowLevel::Stacking::Normal);
}

void FullWindow::orderOut()
{
    if (_movieView)
        _movieView->show();
    if (_navView)
        _navView->hide();
    hide();
}

void FullWindow::paintEvent(QPaintEvent *event)
{
    QPainter(this).fillRect(event->rect(), Qt::black);
}

void FullWindow::resizeEvent(QResizeEvent *)
{
    // The browser goes first, because the preview rectangle is asked of it below. At a width of
    // 1367 it starts at 683 and is 684 wide, so an odd pixel leaves no gap.
    if (_navView)
        _navView->setGeometry(width() / 2, 0, width() - width() / 2, height());
    if (!_movieView || _movieView->parentWidget() != this)
        return;
    _movieView->setGeometry(isNavigating() ? _navView->previewRect() : rect());
}

void FullWindow::mouseMoveEvent(QMouseEvent *event)
{
    mouseMoved(event->globalPosition().toPoint());
    QWidget::mouseMoveEvent(event);
}

bool FullWindow::eventFilter(QObject *, QEvent *event)
{
    // The movie view's surface passes its moves to the view.
    if (event->type() == QEvent::MouseMove)
        mouseMoved(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
    // The filter watches without consuming, so the move still reaches the view.
    return false;
}
