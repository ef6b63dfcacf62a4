/*
 * Turns colour text into a QColor, trying the forms in a fixed order: empty text, a leading #, a
 * whole colour name, a name inside the text, and last bare hexadecimal pairs. The name list is
 * built on first use and shared by later calls. No text is refused: what cannot be read leaves its
 * components at 255.
 */
#include "SubtitleColor.h"

#include <QStringList>

#include <algorithm>

namespace {

// The CSS colour names in alphabetical order, each Grey form right after
// its Gray twin.
const QStringList &cssColourNames()
{
    static const QStringList names = [] {
        QStringList list = QColor::colorNames();
        list.removeAll(QStringLiteral("transparent"));
        const auto key = [](const QString &name) {
            QString k = name;
            // Sorts darkgray as darkgray0 and darkgrey as darkgray1, so the twins stay together.
            return k.replace(QStringLiteral("grey"), QStringLiteral("gray")) + (name.contains("grey") ? u'1' : u'0');
        };
        std::sort(list.begin(), list.end(), [&](const QString &a, const QString &b) { return key(a) < key(b); });
        return list;
    }();
    return names;
}

// Up to three pairs of hexadecimal digits; each pair not read stays 255.
QColor colorFromHexPairs(QStringView text)
{
    int components[3] = {255, 255, 255};
    qsizetype at = 0;
    for (int &component : components) {
        int value = 0;
        int digits = 0;
        // A lone digit counts as a whole pair: "F" gives 15, 255, 255.
        while (digits < 2 && at < text.size()) {
            const qsizetype digit = QStringLiteral("0123456789abcdef").indexOf(text[at].toLower());
            if (digit < 0)
                break;
            value = value * 16 + int(digit);
            ++digits;
            ++at;
        }
        if (digits == 0)
            break;
        component = value;
    }
    return QColor(components[0], components[1], components[2]);
}

}

namespace SubtitleColor {

QColor colorFromSMIString(const QString &text)
{
    if (text.isEmpty())
        return QColor(255, 255, 255);
    if (text.startsWith(u'#'))
        return colorFromHexPairs(QStringView(text).mid(1));
    const QStringList &names = cssColourNames();
    const QString lower = text.toLower();
    // Tested before the search below, which would find blue in darkblue first.
    if (names.contains(lower))
        return QColor::fromString(lower);
    for (const QString &name : names)
        if (lower.contains(name))
            return QColor::fromString(name);
    return colorFromHexPairs(text);
}

}
