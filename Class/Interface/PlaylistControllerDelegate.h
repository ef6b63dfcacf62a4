#pragma once
// What the playlist window asks of the application controller: the playlist
// it opens items of, the movie, the window it floats over and the commands
// its buttons give. The controller implements it and hands itself to the
// window's controller.
#include <cstdint>

class Playlist;
class QWidget;
class ZMovie;

class PlaylistControllerDelegate {
public:
    virtual ~PlaylistControllerDelegate() = default;

    virtual ZMovie *movie() const = 0;
    virtual Playlist &playlist() = 0;
    virtual bool openCurrentPlaylistItem() = 0;
    virtual void reopenSubtitles() = 0;
    virtual void setRepeatMode(uint32_t mode) = 0;
    virtual bool alwaysOnTopEnabled() const = 0;
    virtual void setAlwaysOnTopEnabled(bool enabled) = 0;
    // The window added, removed or moved items of the playlist it shows.
    virtual void playlistWindowEdited() = 0;
    // The main window, which a floating playlist window stays over; none
    // before it is made.
    virtual QWidget *playlistWindowOwner() const = 0;
};
