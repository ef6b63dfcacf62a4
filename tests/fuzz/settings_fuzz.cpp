// The settings file's text, and the texts of the last played state in it.
#include "FuzzSupport.h"
#include "LastPlayedState.h"
#include "Platform/UserDefaults.h"
#include "Playlist/Playlist.h"
#include "Shared/ZelvikSettingsKeys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QVariantMap> values = UserDefaults::valuesFromSettingsText(FuzzSupport::bytes(data, size));
    if (!values)
        return 0;
    repeatRangeFromText(values->value(QLatin1String(ZKey::LastPlayedMovieRepeatRange)).toString());
    Playlist::fromArchivedData(values->value(QLatin1String(ZKey::Playlist)).toByteArray());
    return 0;
}
