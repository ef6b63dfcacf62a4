#pragma once
// Colours as the text subtitle formats write them in font tags: "#" and
// hexadecimal pairs, a CSS colour name, or bare hexadecimal pairs.
#include <QColor>
#include <QString>

namespace SubtitleColor {

// Empty text: white. "#RRGGBB" or bare "RRGGBB" hexadecimal pairs: that
// colour, a pair not given staying 255. Otherwise a CSS colour name: the
// whole text when it is one, else the first name, in alphabetical order,
// that the text contains (any case).
QColor colorFromSMIString(const QString &text);

}
