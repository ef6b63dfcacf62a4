// The program's engines: the module libzelvik_engine.so, loaded the first
// time they are asked for and kept. The module's code calls the program's
// own (the movie base class, the notification centre, the log), which the
// program exports to it.
#include "Movie/MovieEngine.h"

#include "Platform/ModuleLoader.h"

#include <mutex>

const MovieEngine *movieEngine(QString *whyMissing)
{
    static std::once_flag once;
    static const MovieEngine *engine = nullptr;
    static QString reason;
    std::call_once(once, [] {
        const auto entry = reinterpret_cast<const MovieEngine *(*)()>(
            moduleFunction("libzelvik_engine.so", "zelvik_movie_engine", &reason));
        engine = entry ? entry() : nullptr;
    });
    if (!engine && whyMissing)
        *whyMissing = reason;
    return engine;
}
