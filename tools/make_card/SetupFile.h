#pragma once
// The recorder's settings file setup.cfg with its factory values: a 32-byte
// model name, then 32-bit little-endian fields at fixed offsets, 500 bytes.
#include <QByteArray>
#include <QDateTime>

// `clock` fills the recorder's time fields.
QByteArray factorySetupFile(const QDateTime &clock);
