/*
 * Builds the one table through which the program reaches the engines, the probe and the sound
 * start, and hands it out by reference or through the module's C entry point.
 */
#include "Movie/MovieEngine.h"

#include "Movie/FFmpegEngineOptions.h"
#include "Movie/MovieProbe.h"
#include "Movie/ZMovie_FFMPEG.h"
#include "Movie/ZMovie_QuickTime.h"
#include "Platform/SdlAudioDevice.h"

const MovieEngine &builtMovieEngine()
{
    // Built once, at the first call, even when several threads call together; the pointer handed
    // out stays good until the program's static objects are destroyed.
    static const MovieEngine engine{
        {{ZMovie_FFmpeg::name(),
          [] {
              return std::unique_ptr<ZMovie>(
                  std::make_unique<ZMovie_FFmpeg>(HostClock::system(), FFmpegEngineOptions::fromUserDefaults()));
          }},
         {ZMovie_QuickTime::name(), [] { return std::unique_ptr<ZMovie>(std::make_unique<ZMovie_QuickTime>()); }}},
        probeMovieFile,
        SdlAudioDevice::startAhead,
    };
    return engine;
}

const MovieEngine *zelvik_movie_engine()
{
    return &builtMovieEngine();
}
