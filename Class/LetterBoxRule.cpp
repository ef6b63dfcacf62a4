/*
 * Chooses how many subtitle-height lines fit in the space left when a movie wider than the
 * screen's shape is fitted to its width.
 */
#include "LetterBoxRule.h"

#include <algorithm>

std::optional<int> autoLetterBoxLines(const QSizeF &screen, const QSizeF &movie, float lineHeight, int maxLines)
{
    if (movie.width() <= 0 || movie.height() <= 0 || screen.width() <= 0 || screen.height() <= 0)
        return std::nullopt;
    if (movie.width() / movie.height() <= screen.width() / screen.height())
        return std::nullopt;
    // A 1920x800 movie on a 1920x1080 screen leaves 280, which holds 2 lines of height 100.
    const double free = screen.height() - movie.height() * screen.width() / movie.width();
    // At least 1, so a tiny line height cannot cause a division by zero.
    const int line = std::max(1, int(lineHeight));
    int lines = int(free) / line;
    lines = std::min(lines, maxLines);
    return std::min(std::max(lines, 1), 3);
}
