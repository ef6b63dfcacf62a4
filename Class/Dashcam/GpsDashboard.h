#pragma once
// The GPS items of the main window: the fix icon, the three speed digits,
// the latitude and longitude fields and the drive map with its pin, shown
// from the current GPS state. The state is filled by the sentence parser of
// the controller (parsingGPRMC); the map follows only when the position text
// changes.
// Main thread only.
#include "Dashcam/GPRMC.h"
#include "Dashcam/GpsDisplay.h"
#include "Dashcam/RecordingRecords.h"
#include "Dashcam/TarvioMapPin.h"

#include <memory>
#include <optional>
#include <vector>

class GeoMapView;
class QLabel;

// The window's items the display writes to; any may be missing.
struct GpsDisplayItems {
    QLabel *mImvGpsSignal = nullptr;
    QLabel *mImv100vel = nullptr;
    QLabel *mImv10vel = nullptr;
    QLabel *mImv1vel = nullptr;
    QLabel *mTxfLatitude1 = nullptr;
    QLabel *mTxfLatitude2 = nullptr;
    QLabel *mTxfLatitude3 = nullptr;
    QLabel *mTxfLatiHemi = nullptr;
    QLabel *mTxfLongitude1 = nullptr;
    QLabel *mTxfLongitude2 = nullptr;
    QLabel *mTxfLongitude3 = nullptr;
    QLabel *mTxfLongHemi = nullptr;
    GeoMapView *mMpvDriveMap = nullptr;
};

class GpsDashboard {
public:
    explicit GpsDashboard(const GpsDisplayItems &items);
    void setItems(const GpsDisplayItems &items) { mItems = items; }

    // The current GPS state, which parsingGPRMC fills.
    CurrentGpsState &state() { return mCurr; }
    const CurrentGpsState &state() const { return mCurr; }
    std::shared_ptr<TarvioMapPin> mapPin() const { return mMapPin; }

    // The GPS part of a time notification: the record of the time's whole
    // second, when there is one, is parsed into the state and shown; past
    // the last record the display is left as it is. True when shown.
    bool showGpsRecordForTime(double time, const std::vector<GpsRecord> &records, bool isKmMode);

    // The state without data: no fix ("V"), no speed ("-99"), empty
    // position texts, and no last map position.
    void initGPSData();

    // Speed digits, fix icon, coordinate fields and map, in that order.
    void refreshGPSUIItem(bool isKmMode);
    void refreshVelocityUIItem(bool isKmMode);
    void refreshGPSSignalUIItem();
    void refreshGPSDataUIItem();
    // Moves the pin when the position text differs from the one the map
    // last showed: every pin is removed and one is placed at the position.
    void refreshMapUIItem();

    // Centres the map on a position (decimal degrees as text; none stands
    // for the default position, empty text does nothing) with a span of
    // 0.02 degrees each way.
    void setMapItemWithLati(const std::optional<QString> &lati, const std::optional<QString> &Long);
    // Adds a pin at a position (same rules) and shows 400 m around it.
    void setMapPinItemWithLati(const std::optional<QString> &lati, const std::optional<QString> &Long);

private:
    GpsDisplayItems mItems;
    CurrentGpsState mCurr;
    QString mBeforeLatitude;
    QString mBeforeLongitude;
    std::shared_ptr<TarvioMapPin> mMapPin;
};
