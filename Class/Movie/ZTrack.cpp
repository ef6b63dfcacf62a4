/*
 * Builds a track around an engine's object and routes enabling through both that object and the
 * track's movie.
 */
#include "Movie/ZTrack.h"

#include "Movie/ZMovie.h"

std::shared_ptr<ZTrack> ZTrack::trackWithImpl(std::unique_ptr<ZTrackImpl> impl)
{
    return std::make_shared<ZTrack>(std::move(impl));
}

ZTrack::ZTrack(std::unique_ptr<ZTrackImpl> impl) : _impl(std::move(impl)) {}

void ZTrack::setEnabled(bool enabled)
{
    if (_impl->canSetEnabled())
        _impl->setEnabled(enabled);
    // Before setMovie, only the engine's object is changed.
    if (!_movie)
        return;
    if (enabled)
        _movie->trackEnabled(*this);
    else
        _movie->trackDisabled(*this);
}
