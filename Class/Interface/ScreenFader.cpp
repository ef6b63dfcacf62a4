/*
 * Fades screens through black by animating the opacity of one window per screen. The list of fade
 * windows is also the state: it is filled by fadeOut(), emptied by fadeIn(), and isFaded() only
 * asks whether it holds any.
 */
#include "ScreenFader.h"

#include "ScreenTransition.h"

#include <QScreen>
#include <QWidget>

std::unique_ptr<QWidget> makeBlackWindow(const QRect &frame, Qt::WindowFlags flags)
{
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint |
                                                         Qt::WindowDoesNotAcceptFocus | flags);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setAutoFillBackground(true);
    QPalette black = window->palette();
    black.setColor(QPalette::Window, Qt::black);
    window->setPalette(black);
    window->setGeometry(frame);
    // Begins fully transparent, so showing the window causes no black flash; the caller shows it
    // and raises the opacity.
    window->setWindowOpacity(0);
    return window;
}

ScreenFader::ScreenFader(QList<QScreen *> screens)
{
    for (QScreen *screen : screens)
        _screens.append(screen);
}

ScreenFader::ScreenFader(QScreen *screen) : ScreenFader(QList<QScreen *>{screen})
{
}

ScreenFader::~ScreenFader() = default;

void ScreenFader::setOpacity(double opacity)
{
    for (const auto &window : _fadeWindows)
        window->setWindowOpacity(opacity);
}

void ScreenFader::fadeOut(double seconds)
{
    if (isFaded())
        return;
    for (QScreen *screen : _screens) {
        // The pointer turns null when its screen is unplugged and destroyed, and that screen is
        // passed over.
        if (!screen)
            continue;
        // Above every other window, the full-screen ones included.
        _fadeWindows.push_back(
            makeBlackWindow(screen->geometry(), Qt::BypassWindowManagerHint | Qt::WindowStaysOnTopHint));
        _fadeWindows.back()->setObjectName(QStringLiteral("screenFaderWindow"));
        _fadeWindows.back()->show();
        _fadeWindows.back()->raise();
    }
    ScreenTransition::animate(seconds, [this](double progress) { setOpacity(progress); });
}

void ScreenFader::fadeIn(double seconds)
{
    if (!isFaded())
        return;
    ScreenTransition::animate(seconds, [this](double progress) { setOpacity(1 - progress); });
    // Destroys the windows only once the blocking animation is over, as its steps still use them.
    _fadeWindows.clear();
}
