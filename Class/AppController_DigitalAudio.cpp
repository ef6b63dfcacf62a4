// Digital output: whether the default output device takes AC-3 bursts,
// whether the open movie's sound passes through to it, the two fields that
// say so, and the reopen of the movie with the same engine when the device's
// answer changes (an engine chooses pass-through when it opens a movie).
#include "AppController.h"

#include "Movie/ZMovie.h"
#include "Platform/AudioOutputDevice.h"
#include "Platform/Localization.h"
#include "Platform/SystemLog.h"
#include "Platform/UserDefaults.h"
#include "Shared/ZelvikSettingsKeys.h"

#include <QLabel>

bool AppController::detectDigitalOutputStream()
{
    return _audioOutputDevice && _audioOutputDevice->supportsDigital();
}

void AppController::initDigitalAudioOut()
{
    if (!_audioOutputDevice)
        _audioOutputDevice = makeAudioOutputDevice();
    _audioDeviceSupportsDigital = detectDigitalOutputStream();
    updateDigitalAudioOut(false);
    // The device's thread only raises a flag; the check and the reopen run
    // in one call on the main thread, where the movie lives.
    _audioOutputDevice->setChangeListener([this] {
        if (!_audioDeviceChangePending.exchange(true))
            QMetaObject::invokeMethod(this, &AppController::audioDeviceChanged, Qt::QueuedConnection);
    });
}

void AppController::initAudioOutput()
{
    if (_audioOutputDevice)
        return;
    initDigitalAudioOut();
    _systemVolume = systemVolume();
    updateVolumeUI();
}

bool AppController::isCurrentlyDigitalAudioOut() const
{
    if (!_movie || !_audioDeviceSupportsDigital || !_defaults.boolForKey(ZKey::AutodetectDigitalAudioOut))
        return false;
    return (_movie->hasAC3Codec() && _movie->supportsAC3DigitalOut()) ||
           (_movie->hasDTSCodec() && _movie->supportsDTSDigitalOut());
}

bool AppController::updateDigitalAudioOut(bool fromController)
{
    _audioDeviceText = ZLocalized(_audioDeviceSupportsDigital ? "Digital" : "Analog");
    const bool digital = isCurrentlyDigitalAudioOut();
    _audioOutText = ZLocalized(digital ? "Digital" : _movie ? "Analog" : "None");
    if (_audioDeviceTextField)
        _audioDeviceTextField->setText(_audioDeviceText);
    if (_audioOutTextField)
        _audioOutTextField->setText(_audioOutText);
    // The sample rate of a digital stream is the engine's to set here: the
    // sound server's pass-through stream takes the stream's own rate.
    if (digital) {
        if (fromController)
            setVolume(1.0f);
        return true;
    }
    if (fromController && !_defaults.boolForKey(ZKey::UpdateSystemVolume))
        setVolume(_defaults.floatForKey(ZKey::Volume));
    return true;
}

void AppController::audioDeviceChanged()
{
    _audioDeviceChangePending = false;
    const bool digital = detectDigitalOutputStream();
    if (digital == _audioDeviceSupportsDigital)
        return;
    zLog("audio device: the default output is now %s", digital ? "digital" : "analog");
    _audioDeviceSupportsDigital = digital;
    updateDigitalAudioOut(true);
    if (!_movie)
        return;
    // The same engine opens the same item again, at the same time, in the
    // same play state, as the same recording of the table.
    const bool playing = _movie->rate() != 0;
    const bool running = mDashcam.isRunning();
    const qint64 recording = mDashcam.currentPlayFileCnt();
    const QString movieClass = _movieClass;
    if (!reopenMovieWithMovieClass(movieClass))
        return;
    mDashcam.setRunning(running);
    mDashcam.setCurrentPlayFileCnt(recording);
    if (!playing && _movie)
        _movie->setRate(0);
}
