// The audio tracks of the open movie: which ones play, chosen automatically
// when a movie opens from the indexes the user chose for the last one.
#include "AppController.h"

#include "Movie/ZMovie.h"

void AppController::enableAudioTracksInIndexSet(const std::set<int> &set)
{
    // Disabling first keeps at most the chosen tracks running at any moment.
    const ZMovie::TrackList &tracks = _movie->audioTracks();
    for (size_t i = 0; i < tracks.size(); ++i)
        if (!set.contains(int(i)))
            tracks[i]->setEnabled(false);
    for (size_t i = 0; i < tracks.size(); ++i)
        if (set.contains(int(i)))
            tracks[i]->setEnabled(true);
}

void AppController::autoenableAudioTracks()
{
    if (!_movie)
        return;
    const ZMovie::TrackList &tracks = _movie->audioTracks();
    const int count = int(tracks.size());
    const auto enableFirstTrackOnly = [&] {
        _audioTrackIndexSet = {0};
        enableAudioTracksInIndexSet(_audioTrackIndexSet);
    };
    if (_audioTrackIndexSet.empty()) {
        if (count > 0)
            enableFirstTrackOnly();
        return;
    }
    // A digital output takes one stream only.
    if (isCurrentlyDigitalAudioOut() && _audioTrackIndexSet.size() > 1)
        _audioTrackIndexSet = {*_audioTrackIndexSet.begin()};
    enableAudioTracksInIndexSet(_audioTrackIndexSet);
    // Indexes this movie does not have are forgotten.
    _audioTrackIndexSet.erase(_audioTrackIndexSet.lower_bound(count), _audioTrackIndexSet.end());
    if (_audioTrackIndexSet.empty() && count > 0)
        enableFirstTrackOnly();
}
