/*
 * Builds the engine's options from the stored preferences, leaving both sink factories empty.
 */
#include "Movie/FFmpegEngineOptions.h"

#include "Platform/UserDefaults.h"
#include "Shared/ZelvikSettingsKeys.h"

#include <algorithm>

FFmpegEngineOptions FFmpegEngineOptions::fromUserDefaults()
{
    const UserDefaults &defaults = UserDefaults::standard();
    FFmpegEngineOptions options;
    // Clamped while still 64-bit, so a huge stored value cannot wrap in the int: 0 gives 8, 500
    // gives 99.
    options.videoQueueCapacity = int(std::clamp<qint64>(defaults.integerForKey(ZKey::VideoQueueCapacity),
                                                        minVideoQueueCapacity, maxVideoQueueCapacity));
    options.useFastDecoding = defaults.integerForKey(ZKey::UseFastDecoding) != 0;
    return options;
}
