/*
 * Lets a test wait until the engine's decoder has caught up with playback, by polling the state of
 * the track on show.
 */
#include "support/DecodedPictures.h"

#include "Movie/FFVideoTrack.h"

#include <chrono>
#include <thread>

namespace TestSupport {

FFVideoTrack &shownVideoTrack(const ZMovie &movie)
{
    const auto &tracks = movie.videoTracks();
    // Searched from the back, so the last enabled track wins; with none enabled the first one is
    // taken, which needs a movie with at least one video track.
    for (auto track = tracks.rbegin(); track != tracks.rend(); ++track)
        if ((*track)->isEnabled())
            return dynamic_cast<FFVideoTrack &>(*(*track)->impl());
    return dynamic_cast<FFVideoTrack &>(*tracks.front()->impl());
}

bool decoderKeepsUp(const ZMovie &movie)
{
    if (movie.rate() == 0)
        return true;
    FFVideoTrack &track = shownVideoTrack(movie);
    return track.queuedPictures() > 0 || track.isDecoderAtEnd();
}

bool waitForDecodedPicture(const ZMovie &movie)
{
    // The engine signals nothing a test could sleep on: the state is looked
    // at every millisecond until it holds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!decoderKeepsUp(movie)) {
        // Looked at only after the state itself, so a picture that is already there succeeds
        // without any wait.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}
