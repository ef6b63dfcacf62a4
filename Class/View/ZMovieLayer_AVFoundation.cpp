/*
 * Feeds the layer the system player's newest picture, ignoring the display time.
 */
#include "ZMovieLayer_AVFoundation.h"

#include "Movie/ZMovie.h"

ZPictureRef ZMovieLayer_AVFoundation::nextPicture(std::optional<uint64_t>)
{
    const ZMovie *movie = this->movie();
    return movie ? movie->takeSystemPlayerPicture() : nullptr;
}
