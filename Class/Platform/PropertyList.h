#pragma once
// Reads XML property lists: dictionaries (QVariantMap), arrays (QVariantList),
// strings, integers (qint64), reals (double), booleans, data (QByteArray) and
// dates (QDateTime, UTC). Dictionaries and arrays nested more than 256 deep
// are refused as broken.
#include "Platform/ZError.h"

#include <QByteArray>
#include <QVariant>
#include <optional>

namespace PropertyList {

// The root object, or nothing with the reason in error.
std::optional<QVariant> parse(const QByteArray &xml, ZError *error = nullptr);
std::optional<QVariant> read(const QString &path, ZError *error = nullptr);

}
