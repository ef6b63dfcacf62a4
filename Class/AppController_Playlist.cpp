// Playlist navigation of the application controller and the last played
// state saved at quit and restored at start-up.
#include "AppController.h"

#include "Dashcam/TDrawView.h"
#include "LastPlayedState.h"
#include "Platform/Localization.h"
#include "Platform/NotificationCenter.h"
#include "Platform/SystemLog.h"
#include "Platform/UserDefaults.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "View/ZMovieView.h"

#include <QMetaObject>

bool AppController::openCurrentPlaylistItem()
{
    zLog("openCurrentPlaylistItem..");
    const PlaylistItemPtr item = mDisplayPlaylist->currentItem();
    if (!item)
        return false;
    // With the recorder's own data: its length, GPS records and G-sensor
    // samples (none without index entries).
    if (!openMovie(item->movieURL(), QString(), item->subtitleURLs(), -1, true)) {
        // An open superseded by another that put its movie in place leaves
        // the table to that one.
        if (!_movie) {
            mDashcam.setCurrentPlayFileCnt(mDisplayPlaylist->getindexWithItem(item));
            markTableCurrentRow(true);
        }
        return false;
    }
    mDashcam.setRunning(true);
    mDashcam.setCurrentPlayFileCnt(mDisplayPlaylist->getindexWithItem(item));
    zLog("Current File Cnt : %lld", static_cast<long long>(mDashcam.currentPlayFileCnt()));
    refreshUIItem();
    // The pin at its default place and the state without GPS data.
    setMapPinItemWithLati(std::nullopt, std::nullopt);
    initGPSData();
    refreshGPSUIItem();
    return true;
}

void AppController::showRecordingData(RecordingData data)
{
    mDashcam.setRecordingData(std::move(data));
    refreshGraphWithRecordingData();
}

void AppController::showRecordsWhenRead(std::unique_ptr<RecordingDataReading> reading)
{
    _recordsReading = std::move(reading);
    const uint64_t serial = ++_recordsReadingSerial;
    // Each kind is shown by the window's thread, unless given up meanwhile.
    const auto onWindowThread = [this, serial](auto show) {
        QMetaObject::invokeMethod(this, [this, serial, show = std::move(show)]() mutable {
            if (serial == _recordsReadingSerial)
                show();
        }, Qt::QueuedConnection);
    };
    _recordsReading->whenRecordsRead(
        [this, onWindowThread](std::vector<GpsRecord> gps) {
            onWindowThread([this, gps = std::move(gps)]() mutable { showGpsRecords(std::move(gps)); });
        },
        [this, onWindowThread](std::vector<GSensorRecord> gSensor) {
            onWindowThread([this, gSensor = std::move(gSensor)]() mutable { showGSensorRecords(std::move(gSensor)); });
        });
}

void AppController::showGpsRecords(std::vector<GpsRecord> gps)
{
    mDashcam.setGpsRecords(std::move(gps));
    // A paused movie shows the GPS data of its second at once, not at its
    // next time notification.
    if (_movie)
        checkCurrTimeAction(_movie->currentTime());
}

void AppController::showGSensorRecords(std::vector<GSensorRecord> gSensor)
{
    mDashcam.setGSensorRecords(std::move(gSensor));
    refreshGraphWithRecordingData();
    refreshGSensorUIItem();
}

std::unique_ptr<RecordingDataReading> AppController::abandonRecordsReading()
{
    ++_recordsReadingSerial;
    if (_recordsReading)
        _recordsReading->cancel();
    return std::move(_recordsReading);
}

void AppController::refreshGraphWithRecordingData()
{
    if (!mViewDraw)
        return;
    const GSensorCurves curves = mDashcam.gSensorCurves();
    mViewDraw->setGSensorXPathWithArr(curves.x);
    mViewDraw->setGSensorYPathWithArr(curves.y);
    mViewDraw->setGSensorZPathWithArr(curves.z);
    mViewDraw->refreshGraph();
}

void AppController::openPrevPlaylistItem()
{
    mDisplayPlaylist->setPrevItem();
    _playlist->setCurrentItem(mDisplayPlaylist->currentItem());
    openCurrentPlaylistItemOrEnd();
}

void AppController::openNextPlaylistItem()
{
    mDisplayPlaylist->setNextItem();
    _playlist->setCurrentItem(mDisplayPlaylist->currentItem());
    openCurrentPlaylistItemOrEnd();
}

void AppController::openCurrentPlaylistItemOrEnd()
{
    // The list has run out only when nothing plays: an open superseded by
    // another (opened while it ran) leaves that one playing.
    if (!openCurrentPlaylistItem() && !_movie)
        playlistEnded();
}

void AppController::prevNextMovieAction(int tag)
{
    if (!mDashcam.isRunning())
        return;
    disableControlButton();
    if (tag < 0)
        openPrevPlaylistItem();
    else
        openNextPlaylistItem();
}

void AppController::addFiles(const QStringList &paths)
{
    // The recording table lists the display playlist, which this leaves alone.
    _playlist->addFiles(paths);
    validateMenus();
}

void AppController::playlistEnded()
{
    if (!_movieView)
        return;
    _movieView->setMessage(QString());
    _movieView->showLogo();
}

void AppController::saveLastPlayedMovieInfo()
{
    const LastPlayedState state{mDisplayPlaylist->archivedData(), _lastPlayedMovieTime, _lastPlayedMovieRepeatRange};
    if (!saveLastPlayedState(_defaults, state))
        zLog("saveLastPlayedMovieInfo: %s", qUtf8Printable(_defaults.lastError().description));
}

void AppController::loadLastPlayedMovieInfo()
{
    _lastPlayedMovieURL.clear();
    _lastPlayedMovieTime = 0;
    const std::optional<LastPlayedState> state = loadLastPlayedState(_defaults);
    if (!state)
        return;
    if (!state->playlistArchive.isEmpty()) {
        if (const std::unique_ptr<Playlist> restored = Playlist::fromArchivedData(state->playlistArchive)) {
            // The items go into the full playlist too (empty at start-up), so
            // that the table's first rebuild keeps them and the next quit
            // saves them again.
            const bool fillFullPlaylist = _playlist->count() == 0;
            mDisplayPlaylist->removeAllItems();
            for (int i = 0; i < restored->count(); ++i) {
                mDisplayPlaylist->addPlaylistItem(restored->itemAtIndex(i));
                if (fillFullPlaylist)
                    _playlist->addPlaylistItem(restored->itemAtIndex(i));
            }
            mDisplayPlaylist->setCurrentItem(restored->currentItem());
            mDisplayPlaylist->setRepeatMode(restored->repeatMode());
            if (fillFullPlaylist)
                _playlist->setCurrentItem(restored->currentItem());
        }
    }
    if (mDisplayPlaylist->count() == 0)
        return;
    if (const PlaylistItemPtr current = mDisplayPlaylist->currentItem())
        _lastPlayedMovieURL = current->movieURL();
    _lastPlayedMovieTime = state->lastPlayedMovieTime;
    _lastPlayedMovieRepeatRange = state->lastPlayedMovieRepeatRange;
}

void AppController::reopenLastPlayedMovie()
{
    if (_defaults.boolForKey(ZKey::ReopenLastPlayedMovieUnderWay)) {
        // The mark stays until a movie plays: every start skips this one.
        _reopenMarked = true;
        zLog("reopenLastPlayedMovie: %s did not play at the previous start; not reopened",
             qUtf8Printable(_lastPlayedMovieURL.toString()));
        showMessage(ZLocalized("The last movie was not reopened: it did not open at the previous start."));
        return;
    }
    _reopenMarked = true;
    // The mark is on disk before the open, which may not come back.
    _defaults.setObject(true, ZKey::ReopenLastPlayedMovieUnderWay);
    if (!_defaults.synchronize())
        zLog("reopenLastPlayedMovie: %s", qUtf8Printable(_defaults.lastError().description));
    // The last movie opens paused at its saved time.
    const float rate = _playRate;
    _playRate = 0;
    openCurrentPlaylistItem();
    _playRate = rate;
}

void AppController::clearReopenMark()
{
    if (!_reopenMarked)
        return;
    _reopenMarked = false;
    _defaults.removeObjectForKey(ZKey::ReopenLastPlayedMovieUnderWay);
}

void AppController::observeSettingsProblems()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    _settingsWriteObserver = ObserverRegistration(
        center, center.addObserver(UserDefaultsWriteFailedNotification, &_defaults, [this](const Notification &note) {
            const QString reason = note.userInfo.value(QStringLiteral("Description")).toString();
            QMetaObject::invokeMethod(this, [this, reason] {
                showMessage(ZLocalized("The settings could not be saved: ") + reason);
            }, Qt::QueuedConnection);
        }));
}

void AppController::keepLastPlayedMovieAmongOpenedFiles()
{
    if (_lastPlayedMovieURL.isEmpty())
        return;
    for (int i = 0; i < _playlist->count(); ++i) {
        if (_playlist->itemAtIndex(i)->movieURL() == _lastPlayedMovieURL) {
            _playlist->setCurrentItem(_playlist->itemAtIndex(i));
            setTableViewItem();
            return;
        }
    }
    _lastPlayedMovieURL.clear();
    _lastPlayedMovieTime = 0;
    _lastPlayedMovieRepeatRange = ZRange();
}
