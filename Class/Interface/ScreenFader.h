#pragma once
// Black windows over given screens, faded in and out: the screen modes'
// fades through black and the black-out of the screens a mode does not use.
// fadeOut puts them up (once: a second fadeOut while faded does nothing),
// fadeIn takes them down (nothing before a fadeOut); both block for their
// duration (a screen transition, ScreenTransition.h).
#include <QList>
#include <QPointer>
#include <QRect>

#include <memory>
#include <vector>

class QScreen;
class QWidget;

// A borderless black window over the frame, shown without taking the focus.
std::unique_ptr<QWidget> makeBlackWindow(const QRect &frame, Qt::WindowFlags flags);

class ScreenFader {
public:
    explicit ScreenFader(QList<QScreen *> screens);
    explicit ScreenFader(QScreen *screen);
    ~ScreenFader();
    ScreenFader(const ScreenFader &) = delete;
    ScreenFader &operator=(const ScreenFader &) = delete;

    void fadeOut(double seconds);
    void fadeIn(double seconds);

    const QList<QPointer<QScreen>> &screens() const { return _screens; }
    const std::vector<std::unique_ptr<QWidget>> &fadeWindows() const { return _fadeWindows; }
    bool isFaded() const { return !_fadeWindows.empty(); }

private:
    void setOpacity(double opacity);

    QList<QPointer<QScreen>> _screens;
    std::vector<std::unique_ptr<QWidget>> _fadeWindows;
};
