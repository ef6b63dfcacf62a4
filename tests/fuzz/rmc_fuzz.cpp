// An RMC sentence of a recording and the GPS display's reading of its texts.
#include "Dashcam/GPRMC.h"
#include "Dashcam/GpsDisplay.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A fresh state for each input, so a field the sentence leaves unset cannot keep a value from
    // the run before.
    CurrentGpsState state;
    parsingGPRMC(QString::fromUtf8(FuzzSupport::bytes(data, size)), state);
    for (bool km : {false, true})
        speedDigits(state.mCurrVelocity, state.mCurrGPSSignal, km);
    gpsSignalImageName(state.mCurrGPSSignal);
    coordinateFields(state.mCurrLatitude, state.mCurrLatiHemi, CoordinateAxis::Latitude);
    coordinateFields(state.mCurrLongitude, state.mCurrLongHemi, CoordinateAxis::Longitude);
    // mapCoordinate takes these decimal texts, not the raw fields, so whatever decimalDegreesText
    // makes of a half-filled state goes on as it is.
    const QString latitude = decimalDegreesText(state.mCurrLatitude, state.mCurrLatiHemi, CoordinateAxis::Latitude);
    const QString longitude =
        decimalDegreesText(state.mCurrLongitude, state.mCurrLongHemi, CoordinateAxis::Longitude);
    mapCoordinate(latitude, longitude);
    return 0;
}
