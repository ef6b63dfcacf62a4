/*
 * Converts a window frame to and from a settings value and fits a frame to the screens. A stored
 * value is treated as untyped input: fromSetting() checks its type, length and numbers before
 * building a rectangle.
 */
#include "Interface/SavedWindowFrame.h"

#include <QVariantList>

#include <algorithm>

namespace SavedWindowFrame {

QVariant toSetting(const QRect &frame)
{
    return QVariantList{frame.x(), frame.y(), frame.width(), frame.height()};
}

std::optional<QRect> fromSetting(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList parts = value.toList();
    if (parts.size() != 4)
        return std::nullopt;
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const double number = parts[i].toDouble(&ok);
        if (!ok || number != double(int(number)) || std::abs(number) > 1e6)
            return std::nullopt;
        numbers[i] = int(number);
    }
    if (numbers[2] <= 0 || numbers[3] <= 0)
        return std::nullopt;
    return QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

QRect keptOnScreen(const QRect &frame, const QList<QRect> &screenAreas)
{
    if (screenAreas.isEmpty())
        return frame;
    QRect area = screenAreas.first();
    // Starting from zero with a strict comparison keeps the first area when nothing overlaps, and
    // the earlier one on a tie.
    qint64 bestOverlap = 0;
    for (const QRect &candidate : screenAreas) {
        const QRect overlap = candidate.intersected(frame);
        const qint64 size = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
        if (size > bestOverlap) {
            bestOverlap = size;
            area = candidate;
        }
    }
    // The size is cut first, since clamp needs a lower bound no greater than the upper. On an area
    // 1920 wide starting at 0, a frame 400 wide at x 1800 moves to 1520.
    const int width = std::min(frame.width(), area.width());
    const int height = std::min(frame.height(), area.height());
    const int x = std::clamp(frame.x(), area.left(), area.left() + area.width() - width);
    const int y = std::clamp(frame.y(), area.top(), area.top() + area.height() - height);
    return QRect(x, y, width, height);
}

}
