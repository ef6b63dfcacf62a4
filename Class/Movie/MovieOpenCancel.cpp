/*
 * The shared lock lets cancel() and setOpeningMovie() come in either order: whichever runs second
 * sees the other's mark and calls cancelOpening().
 */
#include "Movie/MovieOpenCancel.h"

#include "Movie/ZMovie.h"

void MovieOpenCancel::cancel()
{
    std::lock_guard lock(_mutex);
    _cancelled = true;
    if (_movie)
        _movie->cancelOpening();
}

void MovieOpenCancel::setOpeningMovie(ZMovie *movie)
{
    std::lock_guard lock(_mutex);
    _movie = movie;
    if (_movie && _cancelled)
        _movie->cancelOpening();
}
