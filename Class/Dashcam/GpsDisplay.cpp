/*
 * Converts the recorder's GPS texts into what the window shows. Number parsing goes through one
 * lenient helper that answers 0 for unreadable text, and both coordinate conversions share the
 * rule that separates degrees from minutes. The functions keep no state between calls, so a result
 * depends on the arguments and the constants here.
 */
#include "Dashcam/GpsDisplay.h"

#include <QStringList>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr double kKnotsToKmh = 1.852;
constexpr double kKnotsToMph = 1.15;
const QString kNoSpeed = QStringLiteral("-99");
const QString kValidFix = QStringLiteral("A");
const QString kNoField = QStringLiteral("-");

// The number the text begins with (after blanks), 0 when it begins with none.
template <typename Number>
Number leadingNumber(const QString &text)
{
    const QByteArray bytes = text.trimmed().toUtf8();
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    // std::from_chars accepts a leading minus but neither blanks nor a plus sign, hence the
    // trimming above and this skip.
    if (begin != end && *begin == '+')
        ++begin;
    Number value = 0;
    // Characters after the number are ignored, so "12.5x" reads as 12.5 for a floating-point type.
    // A number out of the type's range also ends as 0.
    if (std::from_chars(begin, end, value).ec != std::errc())
        return 0;
    return value;
}

// How many leading digits of the integer part are degrees; none for a
// length the recorder does not write.
std::optional<qsizetype> degreeDigitCount(qsizetype integerLength, CoordinateAxis axis)
{
    // The last two integer digits are minutes and the rest are degrees: a latitude of 4 or 5
    // digits has 2 or 3 degree digits, a longitude of 5 or 6 has 3 or 4.
    const qsizetype shortest = axis == CoordinateAxis::Latitude ? 4 : 5;
    if (integerLength == shortest || integerLength == shortest + 1)
        return integerLength - 2;
    return std::nullopt;
}

// The decimal part of "ddmm.mmmm" as a fraction of a minute.
float minuteFraction(const QString &decimals)
{
    // Prefixing "0." keeps leading zeros significant: "0500" gives 0.05, where reading it as an
    // integer would lose the scale.
    return leadingNumber<float>("0." + decimals);
}

bool isNegativeHemisphere(const QString &hemisphere, CoordinateAxis axis)
{
    return hemisphere == (axis == CoordinateAxis::Latitude ? QStringLiteral("S") : QStringLiteral("W"));
}

}

CurrentGpsState gpsStateWithoutData()
{
    return {QStringLiteral("V"), QString(), QString(), QString(), QString(), QStringLiteral("-99")};
}

std::optional<qsizetype> gpsRecordIndexForTime(double time, qsizetype recordCount)
{
    // NaN and infinity are turned away before any conversion to an index.
    if (!std::isfinite(time))
        return std::nullopt;
    const double second = std::trunc(time);
    // The range is checked while the value is still a double, so the cast below fits. Time 12.9
    // selects record 12, which needs at least 13 records.
    if (second < 0 || second >= double(recordCount))
        return std::nullopt;
    return qsizetype(second);
}

std::array<QChar, 3> speedDigits(const QString &velocity, const QString &signal, bool isKmMode)
{
    const std::array<QChar, 3> zero{u'0', u'0', u'0'};
    if (velocity == kNoSpeed || signal != kValidFix)
        return zero;
    const float knots = leadingNumber<float>(velocity);
    // 50 knots become 92.6 km/h or 57.5 mph; the cast below drops the fraction, and padding turns
    // "92" into "092".
    const float speed = float(double(knots) * (isKmMode ? kKnotsToKmh : kKnotsToMph));
    // The cast to int is undefined outside its range. The largest int rounds up to 2147483648 as a
    // float, so equality must be refused too.
    if (!std::isfinite(speed) || std::fabs(speed) >= float(std::numeric_limits<int>::max()))
        return zero;
    QString text = QString::number(int(speed));
    if (text.size() < 3)
        text.prepend(QString(3 - text.size(), u'0'));
    std::array<QChar, 3> digits;
    for (int i = 0; i < 3; ++i) {
        // A negative speed has no digit images to show.
        if (!text[i].isDigit())
            return zero;
        digits[i] = text[i];
    }
    return digits;
}

QString speedDigitImageName(QChar digit)
{
    return QStringLiteral("number_") + digit;
}

QString gpsSignalImageName(const QString &signal)
{
    return signal == kValidFix ? QStringLiteral("gps_on") : QStringLiteral("gps_off");
}

CoordinateFields coordinateFields(const QString &text, const QString &hemisphere, CoordinateAxis axis)
{
    if (text.isEmpty())
        return {kNoField, kNoField, kNoField, kNoField};
    CoordinateFields fields;
    fields.hemisphere = hemisphere;
    const QStringList parts = text.split(u'.');
    // Without exactly one "." the three number fields stay empty while the hemisphere is still
    // filled.
    if (parts.size() == 2) {
        // An unexpected integer length leaves degrees and minutes empty, but the seconds still
        // come from the decimals.
        if (const auto degreeDigits = degreeDigitCount(parts[0].size(), axis)) {
            fields.degrees = parts[0].left(*degreeDigits);
            // Latitude "3733.3320" gives degrees "37", minutes "33" and, from 0.3320 * 60, seconds
            // "19.9200".
            fields.minutes = parts[0].mid(*degreeDigits, 2);
        }
        fields.seconds = QString::asprintf("%.04f", double(minuteFraction(parts[1]) * 60.0f));
    }
    return fields;
}

QString decimalDegreesText(const QString &text, const QString &hemisphere, CoordinateAxis axis)
{
    const QStringList parts = text.split(u'.');
    if (text.isEmpty() || parts.size() != 2)
        return {};
    float degrees = 0;
    float minutes = 0;
    if (const auto degreeDigits = degreeDigitCount(parts[0].size(), axis)) {
        degrees = leadingNumber<float>(parts[0].left(*degreeDigits));
        minutes = leadingNumber<float>(parts[0].mid(*degreeDigits));
    }
    // Latitude "3733.3320" gives 37 + 33.332 / 60, about 37.55553. An unexpected integer length
    // leaves degrees and whole minutes at 0, so the decimals alone count.
    float value = degrees + (minutes + minuteFraction(parts[1])) / 60.0f;
    if (isNegativeHemisphere(hemisphere, axis))
        value = -value;
    return QString::asprintf("%.07f", double(value));
}

std::optional<GeoCoordinate> mapCoordinate(const std::optional<QString> &latitude,
                                           const std::optional<QString> &longitude)
{
    // The defaults replace each missing text separately; a text that is present but empty is kept
    // and stops the conversion below.
    const QString latitudeText = latitude.value_or(kDefaultMapLatitude);
    const QString longitudeText = longitude.value_or(kDefaultMapLongitude);
    if (latitudeText.isEmpty() || longitudeText.isEmpty())
        return std::nullopt;
    return GeoCoordinate{leadingNumber<double>(latitudeText), leadingNumber<double>(longitudeText)};
}
