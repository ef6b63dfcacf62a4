#pragma once
// The set-up the movie benchmarks share: settings of their own for the run,
// and the recording opened in an engine.
#include "Movie/ZMovie.h"

#include <QString>
#include <QTemporaryDir>

namespace BenchSupport {

// An empty settings folder for as long as it lives: a benchmark reads no
// user's settings and changes none.
class BenchSettings {
public:
    BenchSettings();

private:
    QTemporaryDir _folder;
};

// Probes the file and opens it in the movie, keeping the probe's record in
// `info` when given; false, with the reason printed, when it cannot be opened.
bool openBenchMovie(ZMovie &movie, const QString &path, MovieInfo *info = nullptr);

}
