/*
 * Builds a frameless floating panel and decides when it shows and hides. showPanel stamps the time
 * and fades the panel in; autoHidePanel compares that stamp with the clock on each tick, then
 * fades the panel out and may hide the cursor. Both read the pointer, key window and cursor
 * through PlayPanelEnvironment and the time through HostClock, so the rules do not depend on the
 * real desktop. The movie view, control panel and controller are set after construction, and
 * showPanel does nothing until there is a movie view with a movie.
 */
#include "Interface/PlayPanel.h"

#include "Interface/HUDWindow.h"
#include "Interface/HoverButton.h"
#include "Interface/PlayPanelPlacement.h"
#include "Interface/SeekSlider.h"
#include "Interface/TimeTextField.h"
#include "Platform/Localization.h"
#include "Shared/ZelvikFunctions.h"
#include "View/ZMovieView.h"
#include "View/ZMovieViewDelegate.h"

#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QSlider>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Hides the cursor over the application's windows until the mouse moves.
class SystemPlayPanelEnvironment : public PlayPanelEnvironment, public QObject {
public:
    QPoint pointerPosition() const override { return QCursor::pos(); }
    bool isKeyWindow(const QWidget *window) const override { return window && window->isActiveWindow(); }
    bool isCursorVisible() const override { return !_hidden; }
    void hideCursorUntilMouseMoves() override
    {
        // Override cursors stack, so a second push would need a second restore; this check keeps
        // pushes and restores in pairs.
        if (_hidden)
            return;
        _hidden = true;
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
        // Installed on the application, so a move over any of its windows ends the hiding, and
        // only for as long as the cursor is hidden.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (_hidden && event->type() == QEvent::MouseMove) {
            _hidden = false;
            qApp->removeEventFilter(this);
            QGuiApplication::restoreOverrideCursor();
        }
        // False lets the event go on to its receiver, so the move that brings the cursor back
        // still reaches the window under it.
        return false;
    }

private:
    bool _hidden = false;
};

constexpr QSize panelSize{480, 78};

}

PlayPanelEnvironment &PlayPanelEnvironment::system()
{
    // Made on the first call and shared by each panel built without an environment of its own.
    static SystemPlayPanelEnvironment environment;
    return environment;
}

PlayPanel::PlayPanel(HostClock &clock, PlayPanelEnvironment &environment)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      _clock(clock),
      _environment(environment),
      _titleTextField(new QLabel(this)),
      _seekSlider(new SeekSlider(10, this, QColor::fromRgbF(0.4f, 0.4f, 0.4f, 0.9f))),
      _prevSeekButton(makeButton("fsPrevSeekButton", QStringLiteral("back_5sec_btn"))),
      _playButton(makeButton("fsPlayButton", QStringLiteral("play_btn"))),
      _nextSeekButton(makeButton("fsNextSeekButton", QStringLiteral("forward_5sec_btn"))),
      _lTimeTextField(new QLabel(ZNoMovieTimeString, this)),
      _rTimeTextField(new TimeTextField(ZNoMovieTimeString, this)),
      _volumeSlider(new QSlider(Qt::Horizontal, this)),
      _muteButton(makeButton("fsMuteButton", QStringLiteral("FSVolume3")))
{
    setObjectName(QStringLiteral("PlayPanel"));
    // Never key, never activated: keys stay with the full-screen window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(panelSize);
    initHUDWindow(this);

    _titleTextField->setObjectName(QStringLiteral("fsTitleTextField"));
    _titleTextField->setAlignment(Qt::AlignCenter);
    _seekSlider->setObjectName(QStringLiteral("fsSeekSlider"));
    _seekSlider->setToolTipTextColor(QColor::fromRgbF(0.8f, 0.8f, 0.8f, 0.75f));
    _seekSlider->setFixedHeight(14);
    _lTimeTextField->setObjectName(QStringLiteral("fsLTimeTextField"));
    _rTimeTextField->setObjectName(QStringLiteral("fsRTimeTextField"));
    _lTimeTextField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _rTimeTextField->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    _rTimeTextField->setClickable(true);
    _volumeSlider->setObjectName(QStringLiteral("fsVolumeSlider"));
    _volumeSlider->setFixedWidth(90);
    // Runs after the last child is made: findChildren finds just the widgets that exist by now,
    // nested ones included.
    for (QWidget *child : findChildren<QWidget *>())
        child->setFocusPolicy(Qt::NoFocus);

    _muteButton->setPressedImageName(QStringLiteral("FSVolume3Pressed"));
    _muteButton->setToolTip(ZLocalized("Mute"));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    // The two stretches centre the transport buttons in the space left of the mute button and
    // volume slider.
    buttons->addStretch(1);
    buttons->addWidget(_prevSeekButton);
    buttons->addWidget(_playButton);
    buttons->addWidget(_nextSeekButton);
    buttons->addStretch(1);
    buttons->addWidget(_muteButton);
    buttons->addWidget(_volumeSlider);
    auto *seekRow = new QHBoxLayout;
    seekRow->setSpacing(6);
    seekRow->addWidget(_lTimeTextField);
    seekRow->addWidget(_seekSlider, 1);
    seekRow->addWidget(_rTimeTextField);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 6);
    layout->setSpacing(2);
    _titleTextField->setFixedHeight(HUDLook::titleStripHeight);
    layout->addWidget(_titleTextField);
    layout->addLayout(buttons);
    layout->addLayout(seekRow);
    initHUDSubviews(this);
    // Its place on the main screen; orderFront takes it to the movie's.
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        move(PlayPanelPlacement::frameOnScreen(primary->geometry(), panelSize).topLeft());
}

PlayPanel::~PlayPanel() = default;

// Called from the constructor's initializer list, so it must not read fields of the panel, which
// may not be set yet.
HoverButton *PlayPanel::makeButton(const char *name, const QString &image)
{
    auto *button = new HoverButton(this);
    button->setObjectName(QLatin1String(name));
    button->setImageName(image);
    return button;
}

void PlayPanel::setMovieURL(const QUrl &url)
{
    // The last part of the path: "/films/a.mov" gives "a.mov".
    const QString name = url.isEmpty() ? QString() : url.path().section(QLatin1Char('/'), -1);
    _titleTextField->setText(name);
    setWindowTitle(name);
}

QWidget *PlayPanel::movieWindow() const
{
    return _movieView ? _movieView->window() : nullptr;
}

bool PlayPanel::movieWindowIsKey() const
{
    return _environment.isKeyWindow(movieWindow());
}

bool PlayPanel::pointerInMovieWindow() const
{
    // The frame and the pointer are both in global coordinates, so they compare without mapping.
    const QWidget *window = movieWindow();
    return window && window->frameGeometry().contains(_environment.pointerPosition());
}

bool PlayPanel::controlPanelVisible() const
{
    return _controlPanel && _controlPanel->isVisible();
}

void PlayPanel::showPanel()
{
    if (!_movieView || !_movieView->movie() || !movieWindowIsKey() || !pointerInMovieWindow())
        return;
    // Leaving before the stamp lets a panel that is already up run out its rest time while the
    // pointer is on the settings.
    if (controlPanelVisible() && _controlPanel->frameGeometry().contains(_environment.pointerPosition()))
        return;
    // Stamped even when the panel is already up, so each further mouse move puts off the hiding.
    _lastShowTime = _clock.nowSeconds();
    if (!isVisible())
        orderFrontWithFadeIn();
}

void PlayPanel::autoHidePanel()
{
    // Settled before the fade, so a pointer that moves during it does not change the choice.
    const bool hideCursor = !controlPanelVisible() && pointerInMovieWindow();
    if (!isVisible()) {
        // With the panel already hidden, a tick can still hide a cursor that a mouse move brought
        // back.
        if (_environment.isCursorVisible() && hideCursor && movieWindowIsKey())
            _environment.hideCursorUntilMouseMoves();
        return;
    }
    // A drag, or a movie window that is not key, keeps the panel up however long the pointer has
    // rested.
    if (_movingByDragging || !movieWindowIsKey())
        return;
    // Shown at 10.0, the panel stays at 11.0, as exactly 1.0 is not enough, and may go at 12.0.
    // Without a stamp, as after a plain orderFront, it is not hidden from here.
    if (!_lastShowTime || _clock.nowSeconds() - *_lastShowTime <= restSeconds)
        return;
    if (frameGeometry().contains(_environment.pointerPosition()))
        return;
    orderOutWithFadeOut();
    if (hideCursor)
        _environment.hideCursorUntilMouseMoves();
    _lastShowTime.reset();
}

void PlayPanel::orderFrontWithFadeIn()
{
    // Made transparent before it is shown, or the whole panel would flash up ahead of the fade.
    setWindowOpacity(0);
    orderFront();
    fadeWindow(this, true, _fadeDuration);
}

void PlayPanel::orderOutWithFadeOut()
{
    // Only a visible panel fades, but orderOut runs either way to drop the tool tip and restore
    // the opacity.
    if (isVisible())
        fadeWindow(this, false, _fadeDuration);
    orderOut();
}

void PlayPanel::orderFront()
{
    const QWidget *window = movieWindow();
    QScreen *target = window ? window->screen() : nullptr;
    QScreen *current = screen();
    if (target && current && target != current) {
        const QRect from = current->geometry();
        const QRect to = target->geometry();
        // From a screen at (0, 0) to one at (1920, 0), a panel at (700, 800) goes to (2620, 800).
        move(to.topLeft() + (frameGeometry().topLeft() - from.topLeft()));
    }
    // Over a full-screen window only a window that belongs to it is stacked
    // above it.
    if (window && window->windowHandle()) {
        // winId() forces the native window into being; before that, windowHandle() can be null on
        // a panel that was not yet shown.
        winId();
        windowHandle()->setTransientParent(window->windowHandle());
    }
    show();
    raise();
}

void PlayPanel::orderOut()
{
    _seekSlider->hideMouseTimeToolTip();
    hide();
    // The next plain order-front shows the panel whole.
    setWindowOpacity(1);
}

void PlayPanel::mouseMoved(const QPointF &point)
{
    _seekSlider->mouseMoved(_seekSlider->mapFrom(this, point));
}

void PlayPanel::mousePressEvent(QMouseEvent *event)
{
    // A press on the background moves the panel (the HUD look does it).
    if (event->button() == Qt::LeftButton)
        _movingByDragging = true;
    QWidget::mousePressEvent(event);
}

void PlayPanel::mouseReleaseEvent(QMouseEvent *event)
{
    _movingByDragging = false;
    QWidget::mouseReleaseEvent(event);
}

void PlayPanel::wheelEvent(QWheelEvent *event)
{
    if (_appController)
        _appController->scrollWheelAction(event);
}
