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
    for (const auto &[label, text] : {std::pair{degrees, &fields.degrees}, std::pair{minutes, &fields.minutes},
                                      std::pair{seconds, &fields.seconds}, std::pair{hemisphere, &fields.hemisphere}}) {
        if (label)
            label->setText(*text);
    }
}

}

GpsDashboard::GpsDashboard(const GpsDisplayItems &items) : mItems(items)
{
    initGPSData();
}

bool GpsDashboard::showGpsRecordForTime(double time, const std::vector<GpsRecord> &records, bool isKmMode)
{
    const auto index = gpsRecordIndexForTime(time, qsizetype(records.size()));
    if (!index)
        return false;
    parsingGPRMC(records[size_t(*index)].sentence, mCurr);
    refreshGPSUIItem(isKmMode);
    return true;
}

void GpsDashboard::initGPSData()
{
    mCurr = {QStringLiteral("V"), QString(), QString(), QString(), QString(), QStringLiteral("-99")};
    mBeforeLatitude.clear();
    mBeforeLongitude.clear();
}

void GpsDashboard::refreshGPSUIItem(bool isKmMode)
{
    refreshVelocityUIItem(isKmMode);
    refreshGPSSignalUIItem();
    refreshGPSDataUIItem();
    refreshMapUIItem();
}

void GpsDashboard::refreshVelocityUIItem(bool isKmMode)
{
    const std::array<QChar, 3> digits = speedDigits(mCurr.mCurrVelocity, mCurr.mCurrGPSSignal, isKmMode);
    showImage(mItems.mImv100vel, speedDigitImageName(digits[0]));
    showImage(mItems.mImv10vel, speedDigitImageName(digits[1]));
    showImage(mItems.mImv1vel, speedDigitImageName(digits[2]));
}

void GpsDashboard::refreshGPSSignalUIItem()
{
    showImage(mItems.mImvGpsSignal, gpsSignalImageName(mCurr.mCurrGPSSignal));
}

void GpsDashboard::refreshGPSDataUIItem()
{
    showFields(mItems.mTxfLatitude1, mItems.mTxfLatitude2, mItems.mTxfLatitude3, mItems.mTxfLatiHemi,
               coordinateFields(mCurr.mCurrLatitude, mCurr.mCurrLatiHemi, CoordinateAxis::Latitude));
    showFields(mItems.mTxfLongitude1, mItems.mTxfLongitude2, mItems.mTxfLongitude3, mItems.mTxfLongHemi,
               coordinateFields(mCurr.mCurrLongitude, mCurr.mCurrLongHemi, CoordinateAxis::Longitude));
}

void GpsDashboard::refreshMapUIItem()
{
    if (mBeforeLatitude == mCurr.mCurrLatitude && mBeforeLongitude == mCurr.mCurrLongitude)
        return;
    mBeforeLatitude = mCurr.mCurrLatitude;
    mBeforeLongitude = mCurr.mCurrLongitude;
    const QString latitude = decimalDegreesText(mCurr.mCurrLatitude, mCurr.mCurrLatiHemi, CoordinateAxis::Latitude);
    const QString longitude = decimalDegreesText(mCurr.mCurrLongitude, mCurr.mCurrLongHemi, CoordinateAxis::Longitude);
    if (mItems.mMpvDriveMap)
        mItems.mMpvDriveMap->removeAnnotations(mItems.mMpvDriveMap->annotations());
    setMapPinItemWithLati(latitude, longitude);
}

void GpsDashboard::setMapItemWithLati(const std::optional<QString> &lati, const std::optional<QString> &Long)
{
    const auto center = mapCoordinate(lati, Long);
    if (center && mItems.mMpvDriveMap)
        mItems.mMpvDriveMap->setRegion({*center, {kMapSpanDegrees, kMapSpanDegrees}}, true);
}

void GpsDashboard::setMapPinItemWithLati(const std::optional<QString> &lati, const std::optional<QString> &Long)
{
    const auto position = mapCoordinate(lati, Long);
    if (!position)
        return;
    mMapPin = std::make_shared<TarvioMapPin>();
    mMapPin->setCoordinate(*position);
    if (mItems.mMpvDriveMap) {
        mItems.mMpvDriveMap->setRegion(regionWithDistance(*position, kPinRegionMeters, kPinRegionMeters), true);
        mItems.mMpvDriveMap->addAnnotation(mMapPin);
    }
}
