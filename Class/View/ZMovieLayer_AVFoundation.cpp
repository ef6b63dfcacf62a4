#include "ZMovieLayer_AVFoundation.h"

#include "Movie/ZMovie_QuickTime.h"

ZPictureRef ZMovieLayer_AVFoundation::nextPicture(std::optional<uint64_t>)
{
    const auto *movie = dynamic_cast<const ZMovie_QuickTime *>(this->movie());
    SystemPlayer *player = movie ? movie->player() : nullptr;
    return player ? player->takePicture() : nullptr;
}
