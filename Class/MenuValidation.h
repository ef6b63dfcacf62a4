#pragma once
// Which menu items are enabled, decided by the item's action and tag and by
// the state of the application. The state is gathered by the application
// controller; the rules here read nothing else, so that a table of cases
// can check them without a window.
#include <QString>

struct MenuState {
    // Where the commands go: the movie view's window (the main window or
    // the full-screen window) is the active one and not the navigation.
    bool movieViewIsResponder = true;
    bool keyWindowIsMain = true;
    bool keyWindowIsFullScreen = false;
    bool keyWindowIsPlaylist = false;
    bool playlistWindowVisible = false;

    bool hasMovie = false;
    // The open movie's display size differs from its encoded size.
    bool movieIsAnamorphic = false;
    int audioTrackCount = 0;
    bool subtitlesExist = false;   // the track list is set
    bool subtitlesLoaded = false;  // ... and holds tracks
    int enabledSubtitleCount = 0;
    bool playlistEmpty = true;

    bool fullScreen = false;
    bool navigating = false;

    // Settings the rules read.
    bool fullNavUse = false;
    bool subtitleEnable = true;
    float fullScreenUnderScan = 0;
};

struct MenuItemInfo {
    QString action;
    int tag = 0;
    bool alternate = false;
    bool checked = false;
};

bool isMenuItemEnabled(const MenuItemInfo &item, const MenuState &state);
