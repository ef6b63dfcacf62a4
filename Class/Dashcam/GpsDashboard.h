#pragma once
// The GPS items of the main window: the fix icon, the three speed digits,
// the latitude and longitude fields and the drive map with its pin, shown
// from the GPS state the dashcam session gives (DashcamSession); the map
// follows when that state says it moves.
// Main thread only.
#include "Dashcam/GpsDisplay.h"
#include "Dashcam/TarvioMapPin.h"

#include <memory>
#include <optional>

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

    std::shared_ptr<TarvioMapPin> mapPin() const { return mMapPin; }

    // Speed digits, fix icon, coordinate fields and map, in that order.
    void refreshGPSUIItem(const GpsDashboardState &state);
    void refreshVelocityUIItem(const GpsDashboardState &state);
    void refreshGPSSignalUIItem(const CurrentGpsState &gps);
    void refreshGPSDataUIItem(const CurrentGpsState &gps);
    // When the map moves: every pin is removed and one is placed at the
    // position.
    void refreshMapUIItem(const GpsDashboardState &state);

    // Centres the map on a position (decimal degrees as text; none stands
    // for the default position, empty text does nothing) with a span of
    // 0.02 degrees each way.
    void setMapItemWithLati(const std::optional<QString> &lati, const std::optional<QString> &Long);
    // Adds a pin at a position (same rules) and shows 400 m around it.
    void setMapPinItemWithLati(const std::optional<QString> &lati, const std::optional<QString> &Long);

private:
    GpsDisplayItems mItems;
    std::shared_ptr<TarvioMapPin> mMapPin;
};
