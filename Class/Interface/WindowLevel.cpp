/*
 * Translates between a stacking level and the window flags that express it. Setting a level
 * replaces only the flags in levelFlags and keeps the window's others; reading it back derives the
 * level from the same flags.
 */
#include "WindowLevel.h"

#include <QWidget>
#include <QWindow>

namespace WindowLevel {

namespace {

constexpr Qt::WindowFlags levelFlags =
    Qt::WindowStaysOnTopHint | Qt::WindowStaysOnBottomHint | Qt::WindowDoesNotAcceptFocus;

Qt::WindowFlags flagsOf(Stacking stacking)
{
    switch (stacking) {
    case Stacking::Above: return Qt::WindowStaysOnTopHint;
    case Stacking::Desktop: return Qt::WindowStaysOnBottomHint | Qt::WindowDoesNotAcceptFocus;
    case Stacking::Below: return Qt::WindowStaysOnBottomHint;
    case Stacking::Normal: break;
    }
    return {};
}

}

void setStacking(QWidget *window, Stacking stacking)
{
    const Qt::WindowFlags wanted = flagsOf(stacking);
    // Leaves a window already at this level untouched, so it is not hidden and shown again for
    // nothing.
    if ((window->windowFlags() & levelFlags) == wanted)
        return;
    const Qt::WindowFlags flags = (window->windowFlags() & ~levelFlags) | wanted;
    if (QWindow *handle = window->windowHandle()) {
        // Changes only the widget's own record of its flags; the next call passes them to the
        // existing native window.
        window->overrideWindowFlags(flags);
        handle->setFlags(flags);
        return;
    }
    // Changing the flags hides the window; it comes back where it was.
    const bool shown = window->isVisible();
    const QPoint origin = window->pos();
    window->setWindowFlags(flags);
    if (shown) {
        window->move(origin);
        window->show();
    }
}

Stacking stacking(const QWidget *window)
{
    if (window->windowFlags() & Qt::WindowStaysOnTopHint)
        return Stacking::Above;
    // Desktop and Below share the stays-on-bottom flag, so the no-focus flag tells them apart.
    if (window->windowFlags() & Qt::WindowStaysOnBottomHint)
        return window->windowFlags() & Qt::WindowDoesNotAcceptFocus ? Stacking::Desktop : Stacking::Below;
    return Stacking::Normal;
}

}
