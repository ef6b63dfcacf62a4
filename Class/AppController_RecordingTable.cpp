// The recording table of the application controller: the display playlist
// rebuilt by kind, the rows, the double click and the kind filter buttons.
#include "AppController.h"

#include "Dashcam/DashcamAlert.h"
#include "Dashcam/DashcamText.h"
#include "Dashcam/RecordingTableView.h"
#include "MainWindow.h"
#include "Platform/SystemLog.h"

namespace {

QStringList fileNames(const Playlist &playlist)
{
    QStringList names;
    names.reserve(playlist.count());
    for (int i = 0; i < playlist.count(); ++i)
        names << playlist.itemAtIndex(i)->movieURL().fileName();
    return names;
}

}

void AppController::refreshUIItem()
{
    setButtonItem();
    setTableViewItem();
}

void AppController::initTableViewItem()
{
    if (!mTlvFileList)
        return;
    connect(mTlvFileList, &RecordingTableView::rowDoubleClicked, this, [this] { disableControlButton(); });
    connect(mTlvFileList, &RecordingTableView::rowOpenRequested, this, &AppController::doubleClickTableViewRow);
}

void AppController::setTableViewItem()
{
    zLog("-----> File play List cnt : %d", _playlist->count());
    mDisplayPlaylist->removeAllItems();
    const QStringList names = fileNames(*_playlist);
    for (qsizetype row : displayPlaylistRows(names, mFileTypeFilter))
        mDisplayPlaylist->addPlaylistItem(_playlist->itemAtIndex(int(row)));
    // Also when the filters left it out of the display playlist.
    mDisplayPlaylist->setCurrentItem(_playlist->currentItem());
    zLog("DisplayPlaylist CNT : %d", mDisplayPlaylist->count());
    mCurrPlayFileCnt = mDisplayPlaylist->getindexWithItem(mDisplayPlaylist->currentItem());
    zLog("Current File Cnt : %lld", static_cast<long long>(mCurrPlayFileCnt));
    if (mTlvFileList)
        mTlvFileList->reloadRows(fileNames(*mDisplayPlaylist), -1);
    markTableCurrentRow(_movie != nullptr);
}

void AppController::markTableCurrentRow(bool marked)
{
    if (mTlvFileList)
        mTlvFileList->showCurrentRow(mCurrPlayFileCnt, marked);
}

void AppController::doubleClickTableViewRow(qint64 row)
{
    // Row -1 (no row) leaves no item current, and nothing opens.
    mDisplayPlaylist->setCurrentItemAtIndex(int(row));
    _playlist->setCurrentItem(mDisplayPlaylist->currentItem());
    closeMovie();
    openCurrentPlaylistItem();
}

void AppController::touchBtnFileTypeN()
{
    touchBtnFileType(RecordingKind::Normal);
}

void AppController::touchBtnFileTypeE()
{
    touchBtnFileType(RecordingKind::Event);
}

void AppController::touchBtnFileTypeP()
{
    touchBtnFileType(RecordingKind::Parking);
}

void AppController::touchBtnFileType(const QString &kind)
{
    const PlaylistItemPtr current = mDisplayPlaylist->currentItem();
    const KindFilterState state{_playlist->count() == 0, mIsRunning,
                                current ? getFileTypeWithFileName(current->movieURL().fileName()) : QString()};
    switch (::touchBtnFileType(mFileTypeFilter, kind, state)) {
    case KindFilterChange::Unchanged:
        break;
    case KindFilterChange::Refused:
        showDashcamAlertSheet(_mainWindow, dashcamText(QStringLiteral("msg_currently_playing_video_file")),
                              [kind] { zLog("File Type %s..", qUtf8Printable(kind)); });
        break;
    case KindFilterChange::Toggled:
        refreshUIItem();
        break;
    }
}
