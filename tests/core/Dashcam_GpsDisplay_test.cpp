/*
 * Checks how the text fields of a GPS record become what the dashboard shows. A play time picks a
 * record, its speed in knots becomes three digits in the chosen unit, and its position texts
 * become degree fields, decimal degrees and a map coordinate. The last test runs one sentence
 * through the parser and then through these display steps. The functions work on their arguments
 * alone, so no order of calls is needed beyond parsing first.
 */
#include "Dashcam/GPRMC.h"
#include "Dashcam/GpsDisplay.h"

#include <gtest/gtest.h>

namespace {

const QString kMunichSentence = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";

QString digitsText(const std::array<QChar, 3> &digits)
{
    // The length is given because the array has no terminating zero.
    return QString(digits.data(), 3);
}

}

TEST(GpsDisplay, PlayTimeSelectsTheRecordOfItsWholeSecond)
{
    struct Case {
        double time;
        qsizetype count;
        std::optional<qsizetype> record;
    };
    // The fraction is cut towards zero, so -0.5 still selects record 0 while -1.0 selects none.
    // The index must also be below the count: second 60 of 60 records has none, as the last index
    // is 59.
    const Case cases[] = {
        {59.99, 100, 59}, {60.0, 100, 60}, {-0.5, 10, 0}, {0.0, 1, 0},
        {60.0, 60, std::nullopt}, {3.0, 0, std::nullopt}, {-1.0, 10, std::nullopt},
        {std::nan(""), 10, std::nullopt}, {1e300, 10, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gpsRecordIndexForTime(c.time, c.count), c.record) << c.time << " of " << c.count;
}

TEST(GpsDisplay, SpeedDigitsFollowTheUnitTheFixAndTheSpeedText)
{
    struct Case {
        QString signal;
        QString velocity;
        bool isKmMode;
        QString digits;
    };
    // 22.4 knots are about 41.48 km/h or 25.78 mph, and the fraction is dropped, not rounded. At
    // 600 knots the result is 1111 and only its first three digits are kept. A number at the start
    // of the text is enough, so 12kn reads as 12. Without signal A the digits are zeros.
    const Case cases[] = {
        {"A", "022.4", true, "041"},  {"A", "022.4", false, "025"}, {"A", "", true, "000"},
        {"V", "022.4", true, "000"},  {"", "022.4", true, "000"},   {"A", "-99", true, "000"},
        {"A", "3.0", true, "005"},    {"A", "60", true, "111"},     {"A", "600", true, "111"},
        {"A", "12kn", false, "013"},  {"A", "knots", true, "000"},  {"A", " 10", true, "018"},
        {"A", "-5", true, "000"},     {"A", "1e30", true, "000"},   {"A", "nan", true, "000"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(digitsText(speedDigits(c.velocity, c.signal, c.isKmMode)), c.digits)
            << c.signal.toStdString() << " " << c.velocity.toStdString() << (c.isKmMode ? " km/h" : " mph");
    }
}

TEST(GpsDisplay, ImageNames)
{
    EXPECT_EQ(speedDigitImageName(u'7'), "number_7");
    // Only the signal A is tested as on. An empty signal, as in a sentence without that field,
    // counts as off.
    EXPECT_EQ(gpsSignalImageName("A"), "gps_on");
    EXPECT_EQ(gpsSignalImageName("V"), "gps_off");
    EXPECT_EQ(gpsSignalImageName(""), "gps_off");
}

TEST(GpsDisplay, CoordinateFieldsSplitDegreesMinutesAndSeconds)
{
    using enum CoordinateAxis;
    struct Case {
        QString text;
        QString hemisphere;
        CoordinateAxis axis;
        CoordinateFields fields;
    };
    // The two digits before the point are minutes and the ones before them degrees. The fraction
    // times 60 gives seconds: 0.038 * 60 = 2.28. Degrees are not checked against the axis, so 123
    // passes as a latitude. Three digits before the point leave degrees and minutes empty but
    // still give seconds. A text without exactly one point keeps just the hemisphere, and an empty
    // text shows dashes.
    const Case cases[] = {
        {"4807.038", "N", Latitude, {"48", "07", "2.2800", "N"}},
        {"01131.000", "E", Longitude, {"011", "31", "0.0000", "E"}},
        {"01131.0000", "E", Longitude, {"011", "31", "0.0000", "E"}},
        {"3733.1234", "N", Latitude, {"37", "33", "7.4040", "N"}},
        {"12345.5", "S", Latitude, {"123", "45", "30.0000", "S"}},
        {"123456.25", "W", Longitude, {"1234", "56", "15.0000", "W"}},
        {"", "N", Latitude, {"-", "-", "-", "-"}},
        {"", "", Longitude, {"-", "-", "-", "-"}},
        {"123.5", "N", Latitude, {"", "", "30.0000", "N"}},
        {"4807", "N", Latitude, {"", "", "", "N"}},
        {"48.07.03", "N", Latitude, {"", "", "", "N"}},
        {"4807.", "N", Latitude, {"48", "07", "0.0000", "N"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(coordinateFields(c.text, c.hemisphere, c.axis), c.fields) << c.text.toStdString();
}

TEST(GpsDisplay, DecimalDegreesCarryTheHemisphereSign)
{
    using enum CoordinateAxis;
    struct Case {
        QString text;
        QString hemisphere;
        CoordinateAxis axis;
        QString degrees;
    };
    // 48 + 7 / 60 + 2.28 / 3600 is 48.1173. The expected 48.1172981 is the nearest
    // single-precision value, so doing the sum in double would change these texts. S makes a
    // latitude negative and W a longitude; S on a longitude has no effect. For 123.5 the missing
    // degrees and minutes count as 0, leaving 30 / 3600.
    const Case cases[] = {
        {"3733.1234", "N", Latitude, "37.5520554"},
        {"12658.5678", "E", Longitude, "126.9761276"},
        {"4807.038", "N", Latitude, "48.1172981"},
        {"01131.000", "E", Longitude, "11.5166664"},
        {"4807.038", "S", Latitude, "-48.1172981"},
        {"01131.000", "W", Longitude, "-11.5166664"},
        {"01131.000", "S", Longitude, "11.5166664"},
        {"123.5", "N", Latitude, "0.0083333"},
        {"", "S", Latitude, ""},
        {"4807", "N", Latitude, ""},
        {"48.07.03", "N", Latitude, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decimalDegreesText(c.text, c.hemisphere, c.axis), c.degrees) << c.text.toStdString();
}

TEST(GpsDisplay, MapCoordinateOfDefaultAndEmptyTexts)
{
    // No texts at all selects the built-in position. An empty text is a different case: it means
    // there is no position, and the result is empty even if the other text is absent or good.
    const auto defaultPosition = mapCoordinate(std::nullopt, std::nullopt);
    ASSERT_TRUE(defaultPosition);
    EXPECT_DOUBLE_EQ(defaultPosition->latitude, 37.5555316);
    EXPECT_DOUBLE_EQ(defaultPosition->longitude, 126.9714326);
    const auto munich = mapCoordinate(QString("48.1172981"), QString("11.5166664"));
    ASSERT_TRUE(munich);
    EXPECT_DOUBLE_EQ(munich->latitude, 48.1172981);
    EXPECT_DOUBLE_EQ(munich->longitude, 11.5166664);
    EXPECT_FALSE(mapCoordinate(QString(""), QString("11.5166664")));
    EXPECT_FALSE(mapCoordinate(std::nullopt, QString("")));
}

// Uses the parser's own output instead of typed-in fields, so a change in how it stores a field,
// such as a trimmed leading zero, would show up in the displayed values.
TEST(GpsDisplay, TheMunichFixShowsItsSpeedFieldsAndPosition)
{
    CurrentGpsState s;
    parsingGPRMC(kMunichSentence, s);
    EXPECT_EQ(digitsText(speedDigits(s.mCurrVelocity, s.mCurrGPSSignal, true)), "041");
    EXPECT_EQ(digitsText(speedDigits(s.mCurrVelocity, s.mCurrGPSSignal, false)), "025");
    EXPECT_EQ(gpsSignalImageName(s.mCurrGPSSignal), "gps_on");
    EXPECT_EQ(coordinateFields(s.mCurrLatitude, s.mCurrLatiHemi, CoordinateAxis::Latitude),
              (CoordinateFields{"48", "07", "2.2800", "N"}));
    EXPECT_EQ(coordinateFields(s.mCurrLongitude, s.mCurrLongHemi, CoordinateAxis::Longitude),
              (CoordinateFields{"011", "31", "0.0000", "E"}));
    EXPECT_EQ(decimalDegreesText(s.mCurrLatitude, s.mCurrLatiHemi, CoordinateAxis::Latitude), "48.1172981");
    EXPECT_EQ(decimalDegreesText(s.mCurrLongitude, s.mCurrLongHemi, CoordinateAxis::Longitude), "11.5166664");
}
