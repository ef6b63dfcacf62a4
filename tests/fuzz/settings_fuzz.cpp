// The settings file's text, and the texts of the last played state in it.
#include "FuzzSupport.h"
#include "LastPlayedState.h"
#include "Platform/UserDefaults.h"
#include "Playlist/Playlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QVariantMap> values = UserDefaults::valuesFromSettingsText(FuzzSupport::bytes(data, size));
    if (!values)
        return 0;
    repeatRangeFromText(values->value(QStringLiteral("LastPlayedMovieRepeatRange")).toString());
    Playlist::fromArchivedData(values->value(QStringLiteral("Playlist")).toByteArray());
    return 0;
}
