#pragma once
// A plausible drive for generated recordings: a car that starts, cruises,
// turns and stops, sampled once a second, and the RMC sentences that a GPS
// receiver would report along it.
#include <QByteArray>
#include <QDateTime>

struct RoutePoint {
    QDateTime utc;
    double latitude = 0;   // degrees, north positive
    double longitude = 0;  // degrees, east positive
    double knots = 0;      // speed over ground
    double course = 0;     // degrees true
    double turnRate = 0;   // degrees per second, for the lateral G-sensor axis
    double accel = 0;      // metres per second squared, for the longitudinal axis
};

class GpsRoute {
public:
    GpsRoute(const QDateTime &startUtc, double latitude, double longitude);

    // Moves one second on. A parked car stands still in its place.
    RoutePoint advance(bool parked);

private:
    RoutePoint mPoint;
    long mSecond = 0;
};

// "$GPRMC,...*hh\r\n" for the point, with status "A", or status "V" and empty
// position fields when the receiver has no fix.
QByteArray rmcSentence(const RoutePoint &point, bool fix);
