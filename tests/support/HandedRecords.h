#pragma once
// The GPS records and G-sensor samples a recording's reading hands over.
#include "Dashcam/RecordingDataReading.h"

#include <optional>

namespace TestSupport {

struct HandedRecords {
    std::vector<GpsRecord> gps;
    std::vector<GSensorRecord> gSensor;
};

// Waits for both kinds with a generous timeout; none when they did not come.
std::optional<HandedRecords> recordsHandedBy(RecordingDataReading &reading);

}
