#pragma once
// What the movie view asks of the application controller. The controller
// implements it and hands itself to the view with setDelegate; until then
// the view's requests do nothing and its questions are answered "no".
#include <QStringList>

class QWheelEvent;

class ZMovieViewDelegate {
public:
    virtual ~ZMovieViewDelegate() = default;

    virtual bool isFullScreen() const = 0;
    virtual bool isDesktopBackground() const = 0;
    virtual void fullScreenAction() = 0;          // Return/Enter with a movie, Escape in full screen, double click
    virtual void desktopBackgroundAction() = 0;   // Escape in desktop-background mode
    virtual void playAction() = 0;                // Space
    virtual void closeMovie() = 0;                // Escape in a window with a movie
    virtual void scrollWheelAction(QWheelEvent *event) = 0;
    virtual void updateLetterBoxHeightMenuItems() = 0;   // the window moved to another screen
    // Files dropped on the view: movies opened or added, subtitles opened
    // or added to the open movie. A delegate that takes no drops keeps these.
    virtual bool openFiles(const QStringList &) { return false; }
    virtual void addFiles(const QStringList &) {}
    virtual bool openSubtitleFiles(const QStringList &) { return false; }
    virtual void addSubtitleFiles(const QStringList &) {}
    // Control held over the view shows or hides the playlist window.
    virtual bool playlistWindowVisible() const { return false; }
    virtual void showPlaylistWindow() {}
    virtual void hidePlaylistWindow() {}
};
