/*
 * Copies the fix, position and speed texts of one comma-separated sentence into the GPS state
 * through a table of member pointers.
 */
#include "Dashcam/GPRMC.h"

#include <QStringList>
#include <array>

void parsingGPRMC(const QString &sentence, CurrentGpsState &state)
{
    const QStringList fields = sentence.split(u',');
    const std::array<QString *, 6> targets{&state.mCurrGPSSignal, &state.mCurrLatitude, &state.mCurrLatiHemi,
                                           &state.mCurrLongitude, &state.mCurrLongHemi, &state.mCurrVelocity};
    // Target i takes field i + 2, so the table's order must match the sentence; with five fields
    // the first three targets are filled.
    for (size_t i = 0; i < targets.size() && i + 2 < size_t(fields.size()); ++i)
        *targets[i] = fields[qsizetype(i + 2)];
}
