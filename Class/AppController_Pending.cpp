// Steps of the start-up and shut-down sequence that belong to concerns not
// written yet. Each does nothing until its own AppController_*.cpp file
// defines it; that file's author removes the line here.
#include "AppController.h"

// Opening and closing movies.
bool AppController::openMovie(const QUrl &, const QString &, const QList<QUrl> &, int) { return false; }
bool AppController::openFile(const QString &) { return false; }
bool AppController::openFiles(const QStringList &) { return false; }
void AppController::closeMovie() {}
void AppController::updateDecoderUI() {}
void AppController::updateDataSizeBpsUI() {}

// Playlist navigation: the screen modes and the movie view's logo.
void AppController::playlistEnded() {}

// Transport and play rate.
void AppController::updatePlayUI() {}
void AppController::setSeekInterval(float, int) {}

// Window commands and menus.
void AppController::setAlwaysOnTopEnabled(bool) {}
void AppController::updateUI() {}

// Volume and output device.
void AppController::updateVolumeUI() {}
void AppController::initDigitalAudioOut() {}

// Remote control.
void AppController::initRemoteControl() {}
void AppController::startRemoteControl() {}
void AppController::stopRemoteControl() {}
void AppController::cleanupRemoteControl() {}

// Screen modes.
bool AppController::isFullNavigation() const { return false; }
void AppController::beginFullNavigation() {}

// Update check.
void AppController::checkForUpdatesOnStartup() {}

// Dashcam view.
void AppController::disableControlButton() {}
// Needs the open movie's duration and current time.
void AppController::refreshGSensorUIItem() {}
