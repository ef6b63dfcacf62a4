/*
 * Turns colours into a fixed 20-byte record and back, and stores that record in the user defaults.
 * Reading checks size, tag and channel range, so foreign data gives no colour.
 */
#include "ZelvikDefaults.h"

#include "Platform/UserDefaults.h"

#include <QDataStream>
#include <QIODevice>

namespace {

const QByteArray colorMagic = QByteArrayLiteral("ZCLR");
// Four bytes of tag and four floats of four bytes each.
constexpr qsizetype archivedColorSize = 4 + 4 * 4;

}

namespace ZDefaults {

QByteArray archivedColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    QByteArray data = colorMagic;
    // Append mode writes after the tag instead of over it.
    QDataStream stream(&data, QIODevice::Append);
    // By default the stream writes floats as 8-byte doubles; the record would then have 36 bytes
    // and fail the size check on reading.
    stream.setFloatingPointPrecision(QDataStream::SinglePrecision);
    stream << float(rgb.redF()) << float(rgb.greenF()) << float(rgb.blueF()) << float(rgb.alphaF());
    return data;
}

std::optional<QColor> unarchivedColor(const QByteArray &data)
{
    if (data.size() != archivedColorSize || !data.startsWith(colorMagic))
        return std::nullopt;
    QDataStream stream(data.mid(colorMagic.size()));
    stream.setFloatingPointPrecision(QDataStream::SinglePrecision);
    float red = 0, green = 0, blue = 0, alpha = 0;
    stream >> red >> green >> blue >> alpha;
    // Written as a negated range test so that not-a-number, which fails every comparison, is
    // refused too.
    for (const float channel : {red, green, blue, alpha})
        if (!(channel >= 0.0f && channel <= 1.0f))
            return std::nullopt;
    return QColor::fromRgbF(red, green, blue, alpha);
}

std::optional<QColor> colorForKey(const QString &key)
{
    return unarchivedColor(UserDefaults::standard().dataForKey(key));
}

void setColor(const QColor &color, const QString &key)
{
    UserDefaults::standard().setObject(archivedColor(color), key);
}

}
