// The audio tracks of the open movie: which ones play, chosen automatically
// when a movie opens from the indexes the user chose for the last one.
#include "AppController.h"

#include "MenuItem.h"
#include "Movie/ZMovie.h"
#include "Platform/Localization.h"
#include "PlaybackRules.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

void AppController::enableAudioTracksInIndexSet(const std::set<int> &set)
{
    // The output being set up belongs to the closer's thread; the tracks
    // are enabled once it is.
    if (_audioOutputPending)
        return;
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
    } else {
        // A digital output takes one stream only.
        if (isCurrentlyDigitalAudioOut() && _audioTrackIndexSet.size() > 1)
            _audioTrackIndexSet = {*_audioTrackIndexSet.begin()};
        enableAudioTracksInIndexSet(_audioTrackIndexSet);
        // Indexes this movie does not have are forgotten.
        _audioTrackIndexSet.erase(_audioTrackIndexSet.lower_bound(count), _audioTrackIndexSet.end());
        if (_audioTrackIndexSet.empty() && count > 0)
            enableFirstTrackOnly();
    }
    updateAudioTrackMenuItems();
}

void AppController::prepareAudioOutputThenEnableTracks()
{
    if (_movie->isAudioOutputPrepared()) {
        autoenableAudioTracks();
        return;
    }
    _audioOutputPending = true;
    const uint64_t serial = _movieSerial;
    _movieCloser.prepareAudioOutput(*_movie, [this, serial] {
        QMetaObject::invokeMethod(this, [this, serial] {
            // A movie closed meanwhile was closed after the preparation.
            if (serial != _movieSerial)
                return;
            _audioOutputPending = false;
            autoenableAudioTracks();
        }, Qt::QueuedConnection);
    });
}

void AppController::changeAudioTrack(int index)
{
    if (!_movie)
        return;
    const ZMovie::TrackList &tracks = _movie->audioTracks();
    const int count = int(tracks.size());
    if (count == 0)
        return;
    const float rate = _movie->rate();
    _movie->setRate(0);
    if (index < 0) {
        // Rotation: the track after the first enabled one.
        int enabled = count;
        for (int i = 0; i < count; ++i)
            if (tracks[size_t(i)]->isEnabled()) {
                enabled = i;
                break;
            }
        index = (enabled + 1) % count;
    }
    index = std::min(index, count - 1);
    _audioTrackIndexSet = {index};
    enableAudioTracksInIndexSet(_audioTrackIndexSet);
    showMessage(ZPlayback::localizedFormat("%@ selected", {tracks[size_t(index)]->name()}));
    updateAudioTrackMenuItems();
    _movie->setRate(rate);
}

void AppController::audioTrackAction(int tag)
{
    changeAudioTrack(tag);
}

void AppController::setMovieMenu(QMenu *movieMenu)
{
    _movieMenu = movieMenu;
}

void AppController::updateAudioTrackMenuItems()
{
    if (!_movieMenu)
        return;
    // The new items take the place of the old ones.
    QAction *before = nullptr;
    const QList<QAction *> items = _movieMenu->actions();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (menuItemAction(items[i]) != QLatin1String("audioTrackAction"))
            continue;
        before = i + 1 < items.size() ? items[i + 1] : nullptr;
        _movieMenu->removeAction(items[i]);
        items[i]->deleteLater();
    }
    if (before && menuItemAction(before) == QLatin1String("audioTrackAction"))
        before = nullptr;
    const auto addItem = [&](const QString &title, int tag) {
        QAction *item = makeMenuItem(_movieMenu, title, "audioTrackAction", tag);
        connectMenuItem(item, this, [this, tag] { audioTrackAction(tag); });
        _movieMenu->insertAction(before, item);
        return item;
    };
    const ZMovie::TrackList none;
    const ZMovie::TrackList &tracks = _movie ? _movie->audioTracks() : none;
    for (size_t i = 0; i < tracks.size(); ++i) {
        QAction *item = addItem(tracks[i]->name(), int(i));
        item->setCheckable(true);
        item->setChecked(tracks[i]->isEnabled());
        if (i < 9)
            item->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key(Qt::Key_1 + int(i))));
    }
    if (tracks.size() > 1)
        addItem(ZLocalized("Sound Track Rotation"), -1)->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    if (tracks.empty())
        addItem(ZLocalized("No Sound Track"), 0)->setEnabled(false);
}
