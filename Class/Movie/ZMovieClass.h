#pragma once
// The movie engines of the program, each by its name ("FFmpeg",
// "QuickTime"), which is also its error domain and the decoder name shown to
// the user. The controller tries them in the order the codec binding gives;
// an engine that is not built in is not among them, and there are none when
// the engines' module cannot be loaded (Movie/MovieEngine.h).
#include "Movie/ZMovie.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

struct ZMovieClass {
    QString name;
    std::function<std::unique_ptr<ZMovie>()> make;
};

const std::vector<ZMovieClass> &movieClasses();
// None for an engine that is not built in.
const ZMovieClass *movieClassNamed(const QString &name);
