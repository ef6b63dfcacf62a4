#pragma once
// What the GPS items of the main window show for the recorder's GPS state of
// one second: the speed digits, the fix icon, the latitude and longitude
// fields and the map position, each worked out from the text fields of the
// recorder's RMC sentence (CurrentGpsState) exactly as the recorder wrote them.
#include "Dashcam/GPRMC.h"
#include "Platform/GeoRegion.h"

#include <QString>
#include <array>
#include <optional>

enum class CoordinateAxis { Latitude, Longitude };

// The four fields of one coordinate.
struct CoordinateFields {
    QString degrees;
    QString minutes;
    QString seconds;
    QString hemisphere;
    bool operator==(const CoordinateFields &) const = default;
};

// The position shown while no recording gives one.
inline const QString kDefaultMapLatitude = QStringLiteral("37.5555316");
inline const QString kDefaultMapLongitude = QStringLiteral("126.9714326");

// What the GPS items show: the state of the play second in the speed unit,
// and whether the map moves to its position.
struct GpsDashboardState {
    CurrentGpsState gps;
    bool isKmMode = true;
    bool mapMoves = false;
};

// The state without data: no fix ("V"), no speed ("-99"), empty position
// texts.
CurrentGpsState gpsStateWithoutData();

// The GPS record that a play time selects: the whole second, when the
// recording has a record for it.
std::optional<qsizetype> gpsRecordIndexForTime(double time, qsizetype recordCount);

// The hundreds, tens and ones digit of the speed in knots ('0' to '9');
// "000" without a fix ("A"), for the no-speed text "-99", or when the speed
// cannot be shown.
std::array<QChar, 3> speedDigits(const QString &velocity, const QString &signal, bool isKmMode);

// "number_0" ... "number_9".
QString speedDigitImageName(QChar digit);

// "gps_on" with a fix, else "gps_off".
QString gpsSignalImageName(const QString &signal);

// Degrees, minutes, seconds ("%.04f") and the hemisphere letter of a
// coordinate text; all "-" when the text is empty.
CoordinateFields coordinateFields(const QString &text, const QString &hemisphere, CoordinateAxis axis);

// The coordinate text as decimal degrees ("%.07f"), negative in the southern
// and western hemispheres; empty when the text is empty or has no single ".".
QString decimalDegreesText(const QString &text, const QString &hemisphere, CoordinateAxis axis);

// The map position of two texts of decimal degrees: a missing text stands for
// the default position, an empty one gives no position.
std::optional<GeoCoordinate> mapCoordinate(const std::optional<QString> &latitude,
                                           const std::optional<QString> &longitude);
