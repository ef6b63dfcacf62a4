/*
 * Turns the two callbacks of a recording's reading into one blocking call, with a promise and a
 * future for each kind of record.
 */
#include "support/HandedRecords.h"

#include <future>
#include <memory>

namespace TestSupport {

std::optional<HandedRecords> recordsHandedBy(RecordingDataReading &reading)
{
    // Shared with the handlers: a reading that ends after a timeout still
    // has them to call.
    auto gps = std::make_shared<std::promise<std::vector<GpsRecord>>>();
    auto gSensor = std::make_shared<std::promise<std::vector<GSensorRecord>>>();
    std::future<std::vector<GpsRecord>> gpsHanded = gps->get_future();
    std::future<std::vector<GSensorRecord>> gSensorHanded = gSensor->get_future();
    // Each handler may be called only once, as a second set_value on the same promise throws.
    reading.whenRecordsRead([gps](std::vector<GpsRecord> records) { gps->set_value(std::move(records)); },
                            [gSensor](std::vector<GSensorRecord> records) { gSensor->set_value(std::move(records)); });
    const auto timeout = std::chrono::seconds(60);
    // The waits follow one another, each with its own 60 s, so the call can block for up to about
    // 120 s. If either kind is missing, the other is dropped too.
    if (gpsHanded.wait_for(timeout) != std::future_status::ready ||
        gSensorHanded.wait_for(timeout) != std::future_status::ready)
        return std::nullopt;
    return HandedRecords{gpsHanded.get(), gSensorHanded.get()};
}

}
