/*
 * Puts the GPS state into the window's labels and map. A full refresh passes one state through the
 * speed, fix icon, coordinate and map steps; the display functions derive texts, image names and
 * positions, and this class writes them to whichever items exist. The pin placed last is kept as
 * shared state, apart from the map's own list of annotations.
 */
#include "Dashcam/GpsDashboard.h"

#include "Platform/GeoMapView.h"
#include "Platform/ImageLoader.h"

#include <QLabel>

namespace {

constexpr double kMapSpanDegrees = 0.02;
constexpr double kPinRegionMeters = 400;

void showImage(QLabel *label, const QString &name)
{
    if (label)
        label->setPixmap(loadNamedPixmap(name));
}

void showFields(QLabel *degrees, QLabel *minutes, QLabel *seconds, QLabel *hemisphere, const CoordinateFields &fields)
{
    // The pairs hold pointers into the caller's fields, which outlive this loop, so no text is
    // copied to build the list. A missing label skips its own text and leaves the others to be
    // shown.
    for (const auto &[label, text] : {std::pair{degrees, &fields.degrees}, std::pair{minutes, &fields.minutes},
                                      std::pair{seconds, &fields.seconds}, std::pair{hemisphere, &fields.hemisphere}}) {
        if (label)
            label->setText(*text);
    }
}

}

GpsDashboard::GpsDashboard(const GpsDisplayItems &items) : mItems(items) {}

void GpsDashboard::refreshGPSUIItem(const GpsDashboardState &state)
{
    refreshVelocityUIItem(state);
    refreshGPSSignalUIItem(state.gps);
    refreshGPSDataUIItem(state.gps);
    refreshMapUIItem(state);
}

void GpsDashboard::refreshVelocityUIItem(const GpsDashboardState &state)
{
    // The three digits come from one call, so the images belong to the same speed, and an unusable
    // speed shows three zeros instead of a mixture.
    const std::array<QChar, 3> digits = speedDigits(state.gps.mCurrVelocity, state.gps.mCurrGPSSignal, state.isKmMode);
    showImage(mItems.mImv100vel, speedDigitImageName(digits[0]));
    showImage(mItems.mImv10vel, speedDigitImageName(digits[1]));
    showImage(mItems.mImv1vel, speedDigitImageName(digits[2]));
}

void GpsDashboard::refreshGPSSignalUIItem(const CurrentGpsState &gps)
{
    showImage(mItems.mImvGpsSignal, gpsSignalImageName(gps.mCurrGPSSignal));
}

void GpsDashboard::refreshGPSDataUIItem(const CurrentGpsState &gps)
{
    showFields(mItems.mTxfLatitude1, mItems.mTxfLatitude2, mItems.mTxfLatitude3, mItems.mTxfLatiHemi,
               coordinateFields(gps.mCurrLatitude, gps.mCurrLatiHemi, CoordinateAxis::Latitude));
    showFields(mItems.mTxfLongitude1, mItems.mTxfLongitude2, mItems.mTxfLongitude3, mItems.mTxfLongHemi,
               coordinateFields(gps.mCurrLongitude, gps.mCurrLongHemi, CoordinateAxis::Longitude));
}

void GpsDashboard::refreshMapUIItem(const GpsDashboardState &state)
{
    // Leaving here keeps the region and the pins already on the map as they are.
    if (!state.mapMoves)
        return;
    const CurrentGpsState &gps = state.gps;
    // A text that cannot be converted becomes an empty string, not a missing value. The default
    // position is therefore not used for it: the old pins go and no new one is placed.
    const QString latitude = decimalDegreesText(gps.mCurrLatitude, gps.mCurrLatiHemi, CoordinateAxis::Latitude);
    const QString longitude = decimalDegreesText(gps.mCurrLongitude, gps.mCurrLongHemi, CoordinateAxis::Longitude);
    // The old pins must go first, since the call below adds a pin without removing any.
    if (mItems.mMpvDriveMap)
        mItems.mMpvDriveMap->removeAnnotations(mItems.mMpvDriveMap->annotations());
    setMapPinItemWithLati(latitude, longitude);
}

void GpsDashboard::setMapItemWithLati(const std::optional<QString> &lati, const std::optional<QString> &Long)
{
    // This moves the view alone; pins and the stored pin stay untouched.
    const auto center = mapCoordinate(lati, Long);
    if (center && mItems.mMpvDriveMap)
        mItems.mMpvDriveMap->setRegion({*center, {kMapSpanDegrees, kMapSpanDegrees}}, true);
}

void GpsDashboard::setMapPinItemWithLati(const std::optional<QString> &lati, const std::optional<QString> &Long)
{
    // Without a position the method ends before the stored pin is replaced, so mapPin() still
    // gives the earlier one.
    const auto position = mapCoordinate(lati, Long);
    if (!position)
        return;
    // A new pin object is made for each position and kept even when there is no map. Its
    // coordinate is set before the map receives it.
    mMapPin = std::make_shared<TarvioMapPin>();
    mMapPin->setCoordinate(*position);
    if (mItems.mMpvDriveMap) {
        mItems.mMpvDriveMap->setRegion(regionWithDistance(*position, kPinRegionMeters, kPinRegionMeters), true);
        mItems.mMpvDriveMap->addAnnotation(mMapPin);
    }
}
