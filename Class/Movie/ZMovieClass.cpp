#include "Movie/ZMovieClass.h"

#include "Movie/ZMovie_FFMPEG.h"
#include "Movie/ZMovie_QuickTime.h"

const std::vector<ZMovieClass> &movieClasses()
{
    static const std::vector<ZMovieClass> classes = {
        {ZMovie_FFmpeg::name(),
         [] {
             return std::unique_ptr<ZMovie>(
                 std::make_unique<ZMovie_FFmpeg>(HostClock::system(), FFmpegEngineOptions::fromUserDefaults()));
         }},
        {ZMovie_QuickTime::name(), [] { return std::unique_ptr<ZMovie>(std::make_unique<ZMovie_QuickTime>()); }},
    };
    return classes;
}

const ZMovieClass *movieClassNamed(const QString &name)
{
    for (const ZMovieClass &movieClass : movieClasses()) {
        if (movieClass.name == name)
            return &movieClass;
    }
    return nullptr;
}
