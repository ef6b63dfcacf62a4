/*
 * Simulates a car second by second and prints its state as NMEA RMC sentences. The target
 * functions depend on the elapsed second alone; advance() moves the stored point towards them, so
 * its calls must follow the order of time. rmcSentence() keeps no state.
 */
#include "GpsRoute.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double metresPerKnotSecond = 1852.0 / 3600.0;
constexpr double metresPerDegreeLatitude = 111320.0;

// Degrees as NMEA's ddmm.mmmm (or dddmm.mmmm for longitudes).
QByteArray nmeaAngle(double degrees, int degreeDigits)
{
    // The sign is dropped here; rmcSentence() carries it as N/S or E/W. 48.5 with two degree
    // digits gives 4830.0000.
    const double absolute = std::fabs(degrees);
    const int whole = int(absolute);
    const double minutes = (absolute - whole) * 60.0;
    return QByteArray::number(whole).rightJustified(degreeDigits, '0')
           + QByteArray::number(minutes, 'f', 4).rightJustified(7, '0');
}

// Target speed in knots along the drive: pulls away, cruises at a speed that
// drifts, and stops for a while every few minutes.
double targetKnots(long second)
{
    // The last 20 of each 240 seconds are a stop; otherwise the target lies between 14 and 30
    // knots.
    const long phase = second % 240;
    if (phase >= 220)
        return 0;
    return 22 + 8 * std::sin(double(second) / 37.0);
}

// A gentle bend now and then, a sharper turn at each stop.
double targetTurnRate(long second)
{
    const long phase = second % 240;
    // Nine seconds at 10 degrees make a 90 degree turn, finished before targetKnots() drops to 0
    // at phase 220.
    if (phase >= 200 && phase < 209)
        return 10;
    return 1.5 * std::sin(double(second) / 23.0);
}

}

GpsRoute::GpsRoute(const QDateTime &startUtc, double latitude, double longitude)
{
    mPoint.utc = startUtc;
    mPoint.latitude = latitude;
    mPoint.longitude = longitude;
    mPoint.course = 75;
}

RoutePoint GpsRoute::advance(bool parked)
{
    RoutePoint point = mPoint;
    // Speed changes by at most 3 knots up or 4 down per second: from rest towards 22 it runs 3, 6,
    // 9. Parking drops it to 0 at once.
    const double knots = parked ? 0.0 : mPoint.knots + std::clamp(targetKnots(mSecond) - mPoint.knots, -4.0, 3.0);
    point.accel = parked ? 0.0 : (knots - mPoint.knots) * metresPerKnotSecond;
    point.knots = knots;
    point.turnRate = knots > 1 ? targetTurnRate(mSecond) : 0;
    // Adding 360 keeps fmod() from returning a negative course.
    point.course = std::fmod(mPoint.course + point.turnRate + 360.0, 360.0);
    const double metres = knots * metresPerKnotSecond;
    const double radians = point.course * M_PI / 180.0;
    point.latitude += metres * std::cos(radians) / metresPerDegreeLatitude;
    // A degree of longitude shrinks with the cosine of the latitude.
    point.longitude += metres * std::sin(radians) / (metresPerDegreeLatitude * std::cos(point.latitude * M_PI / 180.0));
    point.utc = mPoint.utc.addSecs(1);
    mPoint = point;
    ++mSecond;
    // The record of a second describes its start.
    point.utc = point.utc.addSecs(-1);
    return point;
}

QByteArray rmcSentence(const RoutePoint &point, bool fix)
{
    const QByteArray time = point.utc.toString("HHmmss").toLatin1() + ".000";
    const QByteArray date = point.utc.toString("ddMMyy").toLatin1();
    QByteArray body = "GPRMC," + time;
    if (fix) {
        body += ",A," + nmeaAngle(point.latitude, 2) + (point.latitude < 0 ? ",S," : ",N,") + nmeaAngle(point.longitude, 3)
                + (point.longitude < 0 ? ",W," : ",E,") + QByteArray::number(point.knots, 'f', 1).rightJustified(5, '0') + ","
                + QByteArray::number(point.course, 'f', 1).rightJustified(5, '0') + "," + date + ",,,A";
    } else {
        body += ",V,,,,,,," + date + ",,,N";
    }
    // The checksum is the XOR of the characters between $ and *, both left out.
    unsigned checksum = 0;
    for (char c : body)
        checksum ^= uchar(c);
    return "$" + body + "*" + QByteArray::number(checksum, 16).toUpper().rightJustified(2, '0') + "\r\n";
}
