#include "LetterBoxRule.h"

#include <algorithm>

std::optional<int> autoLetterBoxLines(const QSizeF &screen, const QSizeF &movie, float lineHeight, int maxLines)
{
    if (movie.width() <= 0 || movie.height() <= 0 || screen.width() <= 0 || screen.height() <= 0)
        return std::nullopt;
    if (movie.width() / movie.height() <= screen.width() / screen.height())
        return std::nullopt;
    // A line below one point (a tiny font on a small screen) has no whole
    // points to divide by: the letter box is one line.
    if (int(lineHeight) < 1)
        return 1;
    const double free = screen.height() - movie.height() * screen.width() / movie.width();
    int lines = int(free) / int(lineHeight);
    lines = std::min(lines, maxLines);
    return std::min(std::max(lines, 1), 3);
}
