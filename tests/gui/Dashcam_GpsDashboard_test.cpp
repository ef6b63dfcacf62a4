/*
 * Feeds GPRMC sentences through a session to the dashboard and checks the speed digits, signal
 * icon, coordinate fields and map pin that result. show stores a recording of one sentence and
 * goes to play time 0; showTime lets the session pick the record of a time and, if there is one,
 * hands the session's state to the dashboard. The dashboard writes to labels and a map owned by
 * the fixture. Session, labels and map keep their state between calls, so the order of the
 * sentences within a test matters.
 */
#include "Dashcam/GpsDashboard.h"
#include "Dashcam/DashcamSession.h"
#include "Platform/GeoMapView.h"
#include "Dashcam/RecordingReader.h"
#include "Platform/ImageLoader.h"
#include "support/GeneratedCard.h"

#include <QDir>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Three seconds with the first lacking a fix give the play time test both cases: record 0 has no
// fix and record 2 has one.
const TestSupport::CardFixture gpsCard(
    "card-gps", {"--per-kind", "1", "--seconds", "3", "--no-fix-seconds", "1", "--without-index", "0"});

// Degrees and minutes are run together: 4807.038 is 48 degrees 7.038 minutes, and the longitude
// has three digits of degrees. The speed, 022.4, is in knots.
const QString kMunichFix = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";
const QString kNoFix = "$GPRMC,123520,V,,,,,,,230394,,*7B";

class GpsDashboardTest : public ::testing::Test {
protected:
    GpsDashboardTest() : dashboard(items()) {}

    GpsDisplayItems items()
    {
        // The initialisation is by position, so this order must match the fields of
        // GpsDisplayItems; two swapped labels would still compile.
        return {&signal, &hundreds, &tens, &ones, &lat1, &lat2, &lat3, &latHemi,
                &long1, &long2, &long3, &longHemi, &map};
    }

    // The session's record of the play time, shown as the controller shows it.
    bool showTime(double time)
    {
        // With no record for the time the dashboard is not called at all, so it goes on showing
        // the previous record.
        if (!session.checkCurrTimeAction(time))
            return false;
        dashboard.refreshGPSUIItem(session.refreshGPSUIItem());
        return true;
    }

    void show(const QString &sentence)
    {
        RecordingData data;
        data.gps = {GpsRecord{QString(), 0, 0, sentence}};
        session.setRecordingData(data);
        ASSERT_TRUE(showTime(0));
    }

    static bool showsImage(const QLabel &label, const QString &name)
    {
        return label.pixmap().cacheKey() == loadNamedPixmap(name).cacheKey();
    }

    QString speed() const
    {
        QString digits;
        for (const QLabel *label : {&hundreds, &tens, &ones})
            for (QChar digit : QStringLiteral("0123456789"))
                if (showsImage(*label, speedDigitImageName(digit)))
                    digits += digit;
        return digits;
    }

    QStringList latitudeFields() const { return {lat1.text(), lat2.text(), lat3.text(), latHemi.text()}; }
    QStringList longitudeFields() const { return {long1.text(), long2.text(), long3.text(), longHemi.text()}; }

    QLabel signal, hundreds, tens, ones, lat1, lat2, lat3, latHemi, long1, long2, long3, longHemi;
    GeoMapView map;
    DashcamSession session;
    // Must stay the last member: it is built with pointers to the labels and the map above, and so
    // is destroyed before them.
    GpsDashboard dashboard;
};

}

// The image comparisons of the other tests rest on this one: null pixmaps all have the cache key
// 0, so a missing image would match an empty label.
TEST_F(GpsDashboardTest, TheDigitAndIconImagesExist)
{
    for (QChar digit : QStringLiteral("0123456789"))
        EXPECT_FALSE(loadNamedPixmap(speedDigitImageName(digit)).isNull()) << digit.toLatin1();
    // A name is found with or without its extension, and an unknown name gives a null image.
    EXPECT_FALSE(loadNamedImage("gps_on.png").isNull());
    EXPECT_FALSE(loadNamedImage("gps_off").isNull());
    EXPECT_TRUE(loadNamedImage("gps_unknown").isNull());
}

TEST_F(GpsDashboardTest, AFixShowsSpeedFieldsAndOnePinWithFourHundredMetresAround)
{
    show(kMunichFix);
    // 22.4 knots * 1.852 = 41.48 km/h; the fraction is dropped, not rounded.
    EXPECT_EQ(speed(), "041");
    EXPECT_TRUE(showsImage(signal, "gps_on"));
    // The seconds come from the fraction of the minutes: 0.038 * 60 = 2.28.
    EXPECT_EQ(latitudeFields(), (QStringList{"48", "07", "2.2800", "N"}));
    EXPECT_EQ(longitudeFields(), (QStringList{"011", "31", "0.0000", "E"}));
    ASSERT_EQ(map.annotations().size(), 1);
    ASSERT_TRUE(dashboard.mapPin());
    EXPECT_EQ(map.annotations().first(), dashboard.mapPin());
    const GeoCoordinate pin = dashboard.mapPin()->coordinate();
    // Exact arithmetic gives 48 + 7.038 / 60 = 48.1173, so this also pins down the rounding of the
    // conversion.
    EXPECT_DOUBLE_EQ(pin.latitude, 48.1172981);
    EXPECT_DOUBLE_EQ(pin.longitude, 11.5166664);
    EXPECT_EQ(map.region(), regionWithDistance(pin, 400, 400));
    EXPECT_TRUE(dashboard.mapPin()->title().isEmpty());

    // The unit can change without a new sentence: false selects miles per hour, and 22.4 knots *
    // 1.1508 = 25.78 is cut to 025.
    dashboard.refreshVelocityUIItem({session.gpsState(), false});
    EXPECT_EQ(speed(), "025");
}

TEST_F(GpsDashboardTest, NoFixShowsZeroSpeedTheOffIconAndDashes)
{
    // The fix comes first so that there is a pin for the second sentence to remove.
    show(kMunichFix);
    show(kNoFix);
    EXPECT_EQ(speed(), "000");
    EXPECT_TRUE(showsImage(signal, "gps_off"));
    EXPECT_EQ(latitudeFields(), (QStringList{"-", "-", "-", "-"}));
    EXPECT_EQ(longitudeFields(), (QStringList{"-", "-", "-", "-"}));
    EXPECT_TRUE(map.annotations().isEmpty());
}

TEST_F(GpsDashboardTest, ARepeatedPositionLeavesTheMapAlone)
{
    show(kMunichFix);
    const auto pin = dashboard.mapPin();
    // Stands for a map moved away from the pin. A sentence with the same position but a new speed
    // must not pull it back.
    const GeoRegion moved{{10, 10}, {1, 1}};
    map.setRegion(moved, false);
    show("$GPRMC,123520,A,4807.038,N,01131.000,E,030.0,084.4,230394,003.1,W*6A");
    EXPECT_EQ(speed(), "055");
    // Compares pointers: the pin must be the same object, not a new one at the same place.
    EXPECT_EQ(dashboard.mapPin(), pin);
    EXPECT_EQ(map.annotations(), QList<std::shared_ptr<GeoMapAnnotation>>{pin});
    EXPECT_EQ(map.region(), moved);
}

TEST_F(GpsDashboardTest, SouthAndWestGiveNegativePinCoordinatesAndUnsignedFields)
{
    show("$GPRMC,081836,A,3352.128,S,15112.558,W,000.0,360.0,130998,011.3,E*62");
    // 0.128 minutes * 60 = 7.68 seconds. The fields leave the sign to the hemisphere letter, while
    // the pin gets -(33 + 52.128 / 60) = -33.8688.
    EXPECT_EQ(latitudeFields(), (QStringList{"33", "52", "7.6800", "S"}));
    EXPECT_EQ(longitudeFields(), (QStringList{"151", "12", "33.4800", "W"}));
    ASSERT_EQ(map.annotations().size(), 1);
    EXPECT_NEAR(map.annotations().first()->coordinate().latitude, -33.8688, 1e-4);
    EXPECT_NEAR(map.annotations().first()->coordinate().longitude, -151.2093, 1e-4);
}

TEST_F(GpsDashboardTest, AnEmptyLatitudeClearsThePinsAndPlacesNone)
{
    show(kMunichFix);
    // The signal is valid but the latitude is missing: the longitude is still shown, yet a pin
    // needs both.
    show("$GPRMC,123521,A,,N,01131.000,E,022.4,084.4,230394,003.1,W*6A");
    EXPECT_EQ(latitudeFields(), (QStringList{"-", "-", "-", "-"}));
    EXPECT_EQ(longitudeFields(), (QStringList{"011", "31", "0.0000", "E"}));
    EXPECT_TRUE(map.annotations().isEmpty());
}

TEST_F(GpsDashboardTest, StopShowsNoDataAndKeepsThePin)
{
    show(kMunichFix);
    session.initGPSData();
    const CurrentGpsState &s = session.gpsState();
    EXPECT_EQ((QStringList{s.mCurrGPSSignal, s.mCurrLatitude, s.mCurrLatiHemi, s.mCurrLongitude, s.mCurrLongHemi,
                           s.mCurrVelocity}),
              (QStringList{"V", "", "", "", "", "-99"}));
    // The velocity -99 of the reset state appears as 000. Unlike a sentence without a fix, the
    // reset leaves the last pin on the map.
    dashboard.refreshGPSUIItem(session.refreshGPSUIItem());
    EXPECT_EQ(speed(), "000");
    EXPECT_TRUE(showsImage(signal, "gps_off"));
    EXPECT_EQ(latitudeFields(), (QStringList{"-", "-", "-", "-"}));
    EXPECT_EQ(map.annotations().size(), 1);
}

TEST_F(GpsDashboardTest, TheStartRegionAndPinUseTheDefaultPosition)
{
    // Null stands for the default position, unlike the empty text further down. This call sets
    // only the region; the pin call after it narrows the region to 400 metres.
    dashboard.setMapItemWithLati(std::nullopt, std::nullopt);
    EXPECT_EQ(map.region(), (GeoRegion{{37.5555316, 126.9714326}, {0.02, 0.02}}));
    dashboard.setMapPinItemWithLati(std::nullopt, std::nullopt);
    ASSERT_EQ(map.annotations().size(), 1);
    EXPECT_EQ(map.annotations().first()->coordinate(), (GeoCoordinate{37.5555316, 126.9714326}));
    EXPECT_EQ(map.region(), regionWithDistance({37.5555316, 126.9714326}, 400, 400));

    // Pins already on the map stay; empty text places none.
    dashboard.setMapPinItemWithLati(QString("48.1172981"), QString("11.5166664"));
    dashboard.setMapPinItemWithLati(QString(""), QString("11.5166664"));
    // One empty coordinate is enough to have the call ignored, so the region is still that of the
    // second pin.
    dashboard.setMapItemWithLati(QString("1.0"), QString(""));
    EXPECT_EQ(map.annotations().size(), 2);
    EXPECT_EQ(map.region(), regionWithDistance({48.1172981, 11.5166664}, 400, 400));
}

TEST_F(GpsDashboardTest, PlayTimeShowsTheGeneratedRecordingsRecordOfThatSecond)
{
    const QString card = gpsCard.path();
    ASSERT_FALSE(card.isEmpty());
    const QStringList names = QDir(card).entryList({"inf*.avi"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty());
    const RecordingData data = RecordingReader::readRecording(card + "/" + names.first());
    ASSERT_EQ(data.gps.size(), 3u);
    session.setRecordingData(data);

    // The fraction of the time is dropped: 0.99 shows record 0 and 2.5 shows record 2.
    EXPECT_TRUE(showTime(0.99));
    EXPECT_EQ(speed(), "000");
    EXPECT_TRUE(showsImage(signal, "gps_off"));

    EXPECT_TRUE(showTime(2.5));
    EXPECT_TRUE(showsImage(signal, "gps_on"));
    EXPECT_NE(speed(), "000");
    EXPECT_EQ(lat1.text(), "37");
    EXPECT_EQ(long1.text(), "126");
    ASSERT_EQ(map.annotations().size(), 1);
    const GeoCoordinate pin = map.annotations().first()->coordinate();
    EXPECT_NEAR(pin.latitude, 37.5, 0.5);
    EXPECT_NEAR(pin.longitude, 127, 0.5);

    const QString shownSpeed = speed();
    const auto shownPin = dashboard.mapPin();
    // Three records cover the times from 0 up to, but not including, 3. Outside that range the
    // speed and the pin stay as last shown.
    EXPECT_FALSE(showTime(3.0));
    EXPECT_FALSE(showTime(-1.0));
    EXPECT_EQ(speed(), shownSpeed);
    EXPECT_EQ(dashboard.mapPin(), shownPin);
}
