#pragma once
// The probe of a movie file with FFmpeg, before an engine is chosen: the
// work of ZMovie::getMovieInfo, which reaches it through the engines'
// module (Movie/MovieEngine.h).
#include "Movie/ZMovie.h"

bool probeMovieFile(MovieInfo &info, const QUrl &url, ZError *error, const ZMovieProbeLimits &limits);
