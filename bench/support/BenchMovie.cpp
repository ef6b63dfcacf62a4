/*
 * Points the standard user defaults at a temporary folder, and opens a recording by probing it
 * first.
 */
#include "support/BenchMovie.h"

#include "Platform/UserDefaults.h"

#include <QUrl>

#include <cstdio>

namespace BenchSupport {

BenchSettings::BenchSettings()
{
    UserDefaults::standard().setStorageFolder(_folder.path());
}

bool openBenchMovie(ZMovie &movie, const QString &path, MovieInfo *info)
{
    const QUrl url = QUrl::fromLocalFile(path);
    MovieInfo probed;
    // The probe needs a record to fill even when the caller wants none; initWithURL then takes the
    // same one.
    MovieInfo &record = info ? *info : probed;
    ZError error;
    if (ZMovie::getMovieInfo(record, url, &error) && movie.initWithURL(url, record, false, &error))
        return true;
    std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), qPrintable(error.description));
    return false;
}

}
