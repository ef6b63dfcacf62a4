#pragma once
// The movie engines, the probe that comes before them and the sound
// outputs they play through, with the libraries they link (FFmpeg and its
// hundred-odd libraries, GStreamer, SDL): the program loads them as a module
// of its own (libzelvik_engine.so, Movie/MovieEngineModule.cpp) at the
// first probe or open, or ahead of it on a worker, so that the launch does
// not wait for the dynamic loader to map and relocate them. Tests, tools and
// benchmarks link the same code (Movie/MovieEngineLinked.cpp). The rest of
// the program reaches it only through this table.
#include "Movie/ZMovieClass.h"

#include <QString>

struct MovieEngine {
    // The engines, each by its name.
    std::vector<ZMovieClass> movieClasses;
    // ZMovie::getMovieInfo.
    bool (*getMovieInfo)(MovieInfo &info, const QUrl &url, ZError *error, const ZMovieProbeLimits &limits);
    // Starts the sound library once and stops it, ahead of the first
    // movie's sound output (SdlAudioDevice::startAhead); slow.
    void (*startSoundAhead)();
};

// The engines, loaded at the first call on any thread (which waits for the
// load); none when they cannot be loaded, with the reason in *whyMissing.
const MovieEngine *movieEngine(QString *whyMissing = nullptr);

// The table of the engines' own code (Movie/MovieEngine.cpp).
const MovieEngine &builtMovieEngine();

// The module's entry point.
extern "C" const MovieEngine *zelvik_movie_engine();
