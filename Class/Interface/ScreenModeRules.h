#pragma once
// The screen modes' rules as plain functions: which mode the controller is
// in, the fill chosen by the keys held when full screen begins, the fill
// cycle, the movie sizes of the size commands, the transition effect, the
// screens the black-screen fader covers and the under-scan message.
#include <QSizeF>
#include <QString>
#include <Qt>

#include <optional>
#include <vector>

namespace ScreenModeRules {

// What the full-screen controller holds: its window at the desktop level,
// a navigation view, the navigation list showing.
struct Facts {
    bool screenerExists = false;
    bool desktopLevel = false;
    bool navigation = false;
    bool navigationListShowing = false;
};
struct Modes {
    bool fullScreen = false;
    bool desktopBackground = false;
    bool fullNavigation = false;
    bool operator==(const Modes &) const = default;
};
Modes modes(const Facts &facts);

// The fill the modifiers held at the begin of full screen choose; the
// current one with none of them, or with Command (Ctrl here: it is the
// menu shortcuts' key) held. Control is the Meta key, Option the Alt key.
int fillForModifiers(Qt::KeyboardModifiers modifiers, int current);
// The fill command's tag: below 0 steps 0 -> 1 -> 2 -> 0 (anything above 2
// steps to 0); any other tag is the fill itself.
int fillForTag(int tag, int current);

// The movie-size command's magnification by tag (0.5, 1, 2), none for the
// screen's size (tag 3) or an unknown tag.
std::optional<float> magnificationForTag(int tag);
bool isFitToScreenTag(int tag);
// The movie size for a magnification.
QSizeF movieSizeForMagnification(float magnification);
// The alignment code of a resize: "MovieResizeCenter" + 1 below 6, else 1.
int resizeAlignment(int movieResizeCenter);

// Whether a movie of that size is wider than the screen (its width to
// height above the screen's); false for an empty size or screen.
bool isWideMovie(const QSizeF &movie, const QSizeF &screen);

// The transition: 0 none, 1 fade, 2 animation; the animation needs a
// screen scale of 1.
int transitionEffect(int setting, double screenScale);

// The screens (indexes into the system's list) the black-screen fader
// covers: every one but the main window's, none with one screen or when
// the setting is off.
std::vector<int> blackScreenIndexes(bool setting, int screenCount, int mainScreenIndex);

// "<title> 2.5 %", or "<title> <never>" for 0.
QString underScanMessage(const QString &title, float underScan, const QString &never);

}
