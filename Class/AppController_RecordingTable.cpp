// The recording table of the application controller: the display playlist
// rebuilt by kind, the rows and the double click.
#include "AppController.h"

#include "Dashcam/RecordingTableView.h"
#include "Movie/MovieEngine.h"
#include "MovieOpenPreparation.h"
#include "Platform/SystemLog.h"

#include <mutex>
#include <thread>

namespace {

// The engines' module loads at the first probe (Movie/MovieEngine.h), with
// the hundred and forty libraries it links: once a card's recordings are
// listed, it is loaded on a thread of its own, so that the first double
// click does not wait for it. The sound library is started there after it,
// for the first open's sound device.
void loadEnginesAhead()
{
    static std::once_flag once;
    static std::jthread loading;
    std::call_once(once, [] {
        loading = std::jthread([] {
            if (const MovieEngine *engine = movieEngine())
                engine->startSoundAhead();
        });
    });
}

QStringList fileNames(const Playlist &playlist)
{
    QStringList names;
    names.reserve(playlist.count());
    for (int i = 0; i < playlist.count(); ++i)
        names << playlist.itemAtIndex(i)->movieURL().fileName();
    return names;
}

}

void AppController::initTableViewItem()
{
    if (!mTlvFileList)
        return;
    connect(mTlvFileList, &RecordingTableView::rowDoubleClicked, this, [this](qint64 row) {
        disableControlButton();
        prepareOpeningRow(row);
    });
    connect(mTlvFileList, &RecordingTableView::rowOpenRequested, this, &AppController::doubleClickTableViewRow);
}

void AppController::setTableViewItem()
{
    zLog("-----> File play List cnt : %d", _playlist->count());
    mDisplayPlaylist->removeAllItems();
    const QStringList names = fileNames(*_playlist);
    for (qsizetype row : mDashcam.displayPlaylistRows(names))
        mDisplayPlaylist->addPlaylistItem(_playlist->itemAtIndex(int(row)));
    // Also when the filters left it out of the display playlist.
    mDisplayPlaylist->setCurrentItem(_playlist->currentItem());
    zLog("DisplayPlaylist CNT : %d", mDisplayPlaylist->count());
    mDashcam.setCurrentPlayFileCnt(mDisplayPlaylist->getindexWithItem(mDisplayPlaylist->currentItem()));
    zLog("Current File Cnt : %lld", static_cast<long long>(mDashcam.currentPlayFileCnt()));
    if (mTlvFileList)
        mTlvFileList->reloadRows(fileNames(*mDisplayPlaylist), -1);
    if (mDisplayPlaylist->count() > 0)
        loadEnginesAhead();
    markTableCurrentRow(_movie != nullptr);
    playlistUpdated();
}

void AppController::playlistWindowEdited()
{
    // The rows the filters show take the window's items in its order; the
    // rows they hide stay where they are; the window's further items follow.
    const std::vector<qsizetype> shownRows = mDashcam.displayPlaylistRows(fileNames(*_playlist));
    std::vector<PlaylistItemPtr> items;
    auto shown = shownRows.begin();
    int next = 0;
    for (int row = 0; row < _playlist->count(); ++row) {
        if (shown == shownRows.end() || *shown != row) {
            items.push_back(_playlist->itemAtIndex(row));
            continue;
        }
        ++shown;
        if (next < mDisplayPlaylist->count())
            items.push_back(mDisplayPlaylist->itemAtIndex(next++));
    }
    for (; next < mDisplayPlaylist->count(); ++next)
        items.push_back(mDisplayPlaylist->itemAtIndex(next));
    const PlaylistItemPtr current = _playlist->currentItem();
    _playlist->removeAllItems();
    for (const PlaylistItemPtr &item : items)
        _playlist->addPlaylistItem(item);
    _playlist->setCurrentItem(current);
    refreshUIItem();
}

void AppController::markTableCurrentRow(bool marked)
{
    if (mTlvFileList)
        mTlvFileList->showCurrentRow(mDashcam.currentPlayFileCnt(), marked);
}

void AppController::prepareOpeningRow(qint64 row)
{
    // The open after the pause takes what this reads and opens when the row
    // is still the same recording then.
    if (row < 0 || row >= mDisplayPlaylist->count())
        return;
    // What the open after the pause asks for: an item of the table opens
    // as a recording, with the engine its binding chooses.
    const MovieOpenRequest request = openRequest(mDisplayPlaylist->itemAtIndex(int(row))->movieURL(), QString(), true);
    _openPreparation =
        std::make_unique<MovieOpenPreparation>(request, movieOpener(request), std::move(_openPreparation));
}

void AppController::doubleClickTableViewRow(qint64 row)
{
    // Row -1 (no row) leaves no item current, and nothing opens.
    mDisplayPlaylist->setCurrentItemAtIndex(int(row));
    _playlist->setCurrentItem(mDisplayPlaylist->currentItem());
    closeMovie();
    openCurrentPlaylistItem();
}
