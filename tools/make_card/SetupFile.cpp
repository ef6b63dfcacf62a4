#include "SetupFile.h"

#include <QtEndian>
#include <utility>

QByteArray factorySetupFile(const QDateTime &clock)
{
    QByteArray file(500, '\0');
    file.replace(0, 10, "ZELVIK-DR2");
    const std::pair<int, qint32> fields[] = {
        {32, 1},    // VERSION_MAJOR
        {36, 2},    // VERSION_MINOR_1
        {40, 3},    // VERSION_MINOR_2
        {44, 1},    // LNG: English
        {80, 50},   // Brightness
        {84, 50},   // Color
        {268, 1},   // Mic
        {276, 1},   // Speaker_On_Off
        {280, 5},   // Voltage: 12.0(24.0)V
        {300, 2},   // Speaker_Vol
        {304, 2},   // Mic_Vol
        {308, 1},   // Use_OSD
        {312, 0},   // Use_LED
        {316, 0},   // USE_Event_Mode: manual
        {320, 2},   // Front_Camera_Qty: high
        {324, 2},   // Back_Camera_Qty: high
        {332, 1},   // Use_Dual_Channel
        {340, 3},   // Motion_Sen
        {344, 3},   // Impact_Sen_Drv
        {348, 3},   // Impact_Sen_Park
        {352, 0},   // Is_DST
        {356, 18},  // Time_Zone (24 - item 6)
        {392, 30},  // Auto_Event_Ratio
        {400, 20},  // Auto_Park_Ratio
        {452, 0},   // Speed_Type
        {472, 0},   // Viewer_Time_Apply
        {476, clock.time().second()},
        {480, clock.time().minute()},
        {484, clock.time().hour()},
        {488, clock.date().day()},
        {492, clock.date().month()},
        {496, clock.date().year()},
    };
    for (const auto &[offset, value] : fields)
        qToLittleEndian(value, file.data() + offset);
    return file;
}
