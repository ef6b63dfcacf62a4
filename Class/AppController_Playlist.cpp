// Opening the display playlist's current item and moving on to the next.
#include "AppController.h"

#include "Dashcam/RecordingReader.h"
#include "Platform/SystemLog.h"
#include "ZMovieView.h"

bool AppController::openCurrentPlaylistItem()
{
    zLog("openCurrentPlaylistItem..");
    const PlaylistItemPtr item = mDisplayPlaylist->currentItem();
    // The recorder's data and the recording's own length; a file without
    // front-camera frames has length 0 and keeps its own duration.
    mRecordingData = item && item->movieURL().isLocalFile()
        ? RecordingReader::readRecording(item->movieURL().toLocalFile())
        : RecordingData();
    mFrameWithTotalTime = mRecordingData.mFrameWithTotalTime;
    if (!openMovie(item ? item->movieURL() : QUrl(), nullptr, item ? item->subtitleURLs() : QList<QUrl>(), -1))
        return false;
    mIsRunning = true;
    mCurrPlayFileCnt = mDisplayPlaylist->getindexWithItem(item);
    zLog("Current File Cnt : %d", int(mCurrPlayFileCnt));
    return true;
}

void AppController::openNextPlaylistItem()
{
    mDisplayPlaylist->setNextItem();
    _playlist->setCurrentItem(mDisplayPlaylist->currentItem());
    if (!openCurrentPlaylistItem())
        playlistEnded();
}

void AppController::playlistEnded()
{
    if (!_movieView)
        return;
    _movieView->setMessage(QString());
    _movieView->showLogo();
}
