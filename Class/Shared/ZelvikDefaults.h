#pragma once
// Colours kept in the user defaults as data: the archived form is "ZCLR"
// followed by red, green, blue and alpha as big-endian 32-bit floats (sRGB).
#include <QByteArray>
#include <QColor>
#include <QString>
#include <optional>

namespace ZDefaults {

// The colour stored under key; nothing when the key holds no colour data.
std::optional<QColor> colorForKey(const QString &key);
void setColor(const QColor &color, const QString &key);

QByteArray archivedColor(const QColor &color);
std::optional<QColor> unarchivedColor(const QByteArray &data);

}
