#pragma once
// The automatic letter box: how many subtitle lines the picture leaves free
// below it when shown across the whole width of the screen.
#include <QSizeF>

#include <optional>

// None when the picture leaves no room below it (the height stays as it
// was); otherwise 1 to 3 lines, at most maxLines; one line for a line
// height below one point.
std::optional<int> autoLetterBoxLines(const QSizeF &screen, const QSizeF &movie, float lineHeight, int maxLines);
