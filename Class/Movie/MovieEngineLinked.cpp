// The engines linked into the program that uses them (the tests, tools and
// benchmarks), in place of the module the program itself loads.
#include "Movie/MovieEngine.h"

const MovieEngine *movieEngine(QString *)
{
    return &builtMovieEngine();
}
