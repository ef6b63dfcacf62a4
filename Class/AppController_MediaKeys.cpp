// The desktop's media keys: what a media-player client asks of the
// application controller, and the state of the open movie it is shown.
#include "AppController.h"

#include "MainWindow.h"
#include "Movie/ZMovie.h"
#include "Platform/FileSystemName.h"
#include "Platform/RemoteControl.h"
#include "Platform/UserDefaults.h"
#include "Shared/ZelvikSettingsKeys.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

// The microseconds count only for Seek, as a signed offset from the current time, and for
// SetPosition, as a time from the start; the other commands ignore them.
void AppController::mediaPlayerCommand(MediaCommand command, qint64 microseconds)
{
    switch (command) {
    case MediaCommand::PlayPause:
        playAction();
        break;
    case MediaCommand::Play:
        // Play and Pause test the rate first, so that a repeated command leaves the movie as it
        // is; PlayPause goes to playAction unconditionally.
        if (_movie && _movie->rate() == 0)
            playAction();
        break;
    case MediaCommand::Pause:
        if (_movie && _movie->rate() != 0)
            pause();
        break;
    case MediaCommand::Stop:
        touchBtnStop();
        break;
    case MediaCommand::Next:
    case MediaCommand::Previous:
        prevNextMovieAction(command == MediaCommand::Next ? 1 : -1);
        break;
    case MediaCommand::Seek:
        // At 12 s, an offset of -30000000 gives -18 s, which becomes 0, the beginning.
        if (_movie)
            gotoTime(std::max(0.0f, _movie->currentTime() + float(double(microseconds) / 1e6)));
        break;
    case MediaCommand::SetPosition:
        if (_movie)
            gotoTime(float(double(microseconds) / 1e6));
        break;
    case MediaCommand::Raise:
        if (_mainWindow) {
            _mainWindow->show();
            _mainWindow->raise();
            _mainWindow->activateWindow();
        }
        break;
    case MediaCommand::Quit:
        QCoreApplication::quit();
        break;
    }
}

// NaN is dropped here because it compares false with every bound, so a range check could let it
// through.
void AppController::mediaPlayerSetVolume(double volume)
{
    // The scale keeps it within its range: a negative volume is silence.
    if (!std::isnan(volume))
        setVolumeOnScale(float(volume), false);
}

MediaPlayerState AppController::mediaPlayerState() const
{
    MediaPlayerState state;
    // With no movie open, the stored volume stands in; openMovie gives the next movie the same
    // value unless its sound is passed through.
    state.volume = _movie ? _movie->volume() : _defaults.floatForKey(ZKey::Volume);
    state.canGoNext = state.canGoPrevious = mDashcam.isRunning() && mDisplayPlaylist->count() > 1;
    if (!_movie)
        return state;
    state.hasMovie = true;
    state.playing = _movie->rate() != 0;
    state.url = _movie->url();
    // Only the last suffix goes: "trip.part1.mp4" is shown as "trip.part1".
    state.title = FileSystemName::displayed(QFileInfo(_movie->url().toLocalFile()).completeBaseName());
    // Widened to double before scaling: 3600.5 s makes 3600500000, more than a float's 24-bit
    // significand can count in single microseconds.
    state.lengthMicroseconds = std::llround(double(_movie->duration()) * 1e6);
    state.positionMicroseconds = std::llround(double(_movie->currentTime()) * 1e6);
    return state;
}

void AppController::remoteControlStateChanged()
{
    if (_remoteInput)
        _remoteInput->stateChanged();
}

void AppController::mediaPlayerSeeked(float time)
{
    // A time outside the movie is reported as its nearest end: 65 s in a 60 s movie is sent as
    // 60000000.
    if (_remoteInput && _movie)
        _remoteInput->seeked(std::llround(std::clamp(double(time), 0.0, double(_movie->duration())) * 1e6));
}
