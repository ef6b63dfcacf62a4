/*
 * Holds the screen-mode decisions as plain functions of their arguments, with no state kept
 * between calls.
 */
#include "ScreenModeRules.h"

namespace ScreenModeRules {

Modes modes(const Facts &facts)
{
    if (!facts.screenerExists)
        return {};
    Modes m;
    m.desktopBackground = facts.desktopLevel;
    m.fullNavigation = facts.navigation;
    m.fullScreen = !facts.desktopLevel && !facts.navigationListShowing;
    return m;
}

int fillForModifiers(Qt::KeyboardModifiers modifiers, int current)
{
    // The first match wins: Control keeps the current fill whatever else is held, and Alt with
    // Shift gives 2.
    if (modifiers & Qt::ControlModifier)
        return current;
    if (modifiers & Qt::MetaModifier)
        return 1;
    if (modifiers & Qt::AltModifier)
        return 2;
    if (modifiers & Qt::ShiftModifier)
        return 0;
    return current;
}

int fillForTag(int tag, int current)
{
    if (tag >= 0)
        return tag;
    // A negative tag steps through 0, 1, 2 and back to 0; a current value outside that range also
    // restarts at 0.
    return current >= 0 && current < 2 ? current + 1 : 0;
}

std::optional<float> magnificationForTag(int tag)
{
    switch (tag) {
    case 0: return 0.5f;
    case 1: return 1.0f;
    case 2: return 2.0f;
    default: return std::nullopt;
    }
}

bool isFitToScreenTag(int tag)
{
    return tag == 3;
}

QSizeF movieSizeForMagnification(float magnification)
{
    return QSizeF(750.0 * magnification, 723.0 * magnification);
}

int resizeAlignment(int movieResizeCenter)
{
    // Steps through 1 to 6: 5 gives 6, and 6 returns to 1.
    return movieResizeCenter < 6 ? movieResizeCenter + 1 : 1;
}

bool isWideMovie(const QSizeF &movie, const QSizeF &screen)
{
    // Heights are checked before dividing. A 1920 by 800 movie (2.4) is wide on a 1920 by 1080
    // screen (about 1.78); equal ratios are not wide.
    return movie.height() > 0 && screen.height() > 0 &&
           movie.width() / movie.height() > screen.width() / screen.height();
}

int transitionEffect(int setting, double screenScale)
{
    return setting == 2 && screenScale != 1.0 ? 0 : setting;
}

std::vector<int> blackScreenIndexes(bool setting, int screenCount, int mainScreenIndex)
{
    std::vector<int> indexes;
    if (!setting || screenCount <= 1)
        return indexes;
    // With three screens and main index 1 the result is 0 and 2.
    for (int i = 0; i < screenCount; ++i)
        if (i != mainScreenIndex)
            indexes.push_back(i);
    return indexes;
}

QString underScanMessage(const QString &title, float underScan, const QString &never)
{
    // Only exact zero shows the "never" text; 0.04 is shown rounded, as 0.0 %.
    if (underScan == 0)
        return QStringLiteral("%1 %2").arg(title, never);
    return QStringLiteral("%1 %2 %").arg(title, QString::number(double(underScan), 'f', 1));
}

}
