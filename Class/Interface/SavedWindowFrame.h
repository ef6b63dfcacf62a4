#pragma once
// A window frame kept in the settings as [x, y, width, height] (screen
// coordinates, y growing downwards), and the rule that brings a restored
// frame back onto a screen: screens may have changed since it was saved.
#include <QList>
#include <QRect>
#include <QVariant>

#include <optional>

namespace SavedWindowFrame {

QVariant toSetting(const QRect &frame);
// None for anything but four whole numbers with a positive size.
std::optional<QRect> fromSetting(const QVariant &value);

// The frame moved (and, when larger, shrunk) into the screen area it overlaps
// most, or into the first area when it overlaps none. No areas: unchanged.
QRect keptOnScreen(const QRect &frame, const QList<QRect> &screenAreas);

}
