// A playlist archive, as the last played state keeps it; what reads back is
// archived again.
#include "FuzzSupport.h"
#include "Playlist/Playlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::unique_ptr<Playlist> playlist = Playlist::fromArchivedData(FuzzSupport::bytes(data, size));
    if (!playlist)
        return 0;
    for (int i = 0; i < playlist->count(); ++i)
        playlist->itemAtIndex(i)->movieURL().toLocalFile();
    playlist->setNextItem();
    playlist->setPrevItem();
    Playlist::fromArchivedData(playlist->archivedData());
    return 0;
}
