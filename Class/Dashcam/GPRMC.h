#pragma once
// The GPS state of the moment, taken from one RMC sentence of a recording.
#include <QString>

// Texts as they stand in the sentence, without validation; the GPS display
// shows them.
struct CurrentGpsState {
    QString mCurrGPSSignal;  // "A" valid fix, "V" no fix
    QString mCurrLatitude;   // ddmm.mmmm
    QString mCurrLatiHemi;   // "N" or "S"
    QString mCurrLongitude;  // dddmm.mmmm
    QString mCurrLongHemi;   // "E" or "W"
    QString mCurrVelocity;   // speed over ground in knots
};

// Splits the sentence at every "," and takes comma fields 2 to 7 into the
// state in the order above. A field the sentence does not reach leaves its
// state as it was; the sentence id and the checksum are not checked.
void parsingGPRMC(const QString &sentence, CurrentGpsState &state);
