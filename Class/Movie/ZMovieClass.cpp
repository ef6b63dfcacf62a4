/*
 * Hands out the engine module's class list and searches it by exact, case-sensitive name.
 */
#include "Movie/ZMovieClass.h"

#include "Movie/MovieEngine.h"

const std::vector<ZMovieClass> &movieClasses()
{
    // Static, because callers get a reference that must outlive this call.
    static const std::vector<ZMovieClass> none;
    const MovieEngine *engine = movieEngine();
    return engine ? engine->movieClasses : none;
}

const ZMovieClass *movieClassNamed(const QString &name)
{
    for (const ZMovieClass &movieClass : movieClasses()) {
        if (movieClass.name == name)
            return &movieClass;
    }
    return nullptr;
}
