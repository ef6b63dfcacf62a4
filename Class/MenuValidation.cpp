/*
 * Decides whether a menu item is enabled by comparing its action name with two separate rule sets,
 * chosen by whether the movie view takes the commands. Each set is a chain of early returns, so
 * the first matching rule settles the answer and order matters. The sets end with opposite
 * defaults: an unnamed action is enabled for the movie view and disabled elsewhere. Nothing is
 * changed in the state passed in.
 */
#include "MenuValidation.h"

#include <QSet>

namespace {

// Seek items share one action and differ by tag; these two tags also need subtitles to exist.
bool isSubtitleSeek(int tag)
{
    return tag == 40 || tag == -40;
}

// The movie view takes the commands.
bool enabledForMovieView(const MenuItemInfo &item, const MenuState &s)
{
    const QString &a = item.action;
    // This comes before the action rules, so outside full screen a key playlist window disables
    // even the actions that would reach the default at the end.
    if (!s.fullScreen && s.keyWindowIsPlaylist)
        return false;
    if (a == QLatin1String("openURLAction"))
        return false;
    if (a == QLatin1String("fullNavigationAction"))
        return s.fullNavUse;
    if (a == QLatin1String("seekAction"))
        return s.hasMovie && (!isSubtitleSeek(item.tag) || s.subtitlesExist);
    if (a == QLatin1String("prevNextMovieAction"))
        return !s.playlistEmpty;
    if (a == QLatin1String("desktopBackgroundAction"))
        return s.hasMovie && !s.fullScreen;
    // Only the item with tag 1 needs an anamorphic movie; the other ratios need just a movie.
    if (a == QLatin1String("aspectRatioAction"))
        return s.hasMovie && (item.tag != 1 || s.movieIsAnamorphic);
    if (a == QLatin1String("fullScreenUnderScanAction"))
        return s.hasMovie && s.fullScreenUnderScan > 0;
    if (a == QLatin1String("audioTrackAction"))
        return s.hasMovie && s.audioTrackCount > 0;
    if (a == QLatin1String("openSubtitleFileAction") || a == QLatin1String("addSubtitleFileAction"))
        return s.hasMovie && s.subtitleEnable;
    if (a == QLatin1String("reopenSubtitleAction"))
        return s.subtitlesExist;
    // Alternate items can be checked until three subtitles are enabled. With three on, an
    // unchecked alternate is disabled, but a checked one stays enabled so that it can still be
    // chosen.
    if (a == QLatin1String("subtitleLanguageAction"))
        return s.subtitlesLoaded && (!item.alternate || item.checked || s.enabledSubtitleCount < 3);
    if (a == QLatin1String("alwaysOnTopAction"))
        return s.keyWindowIsMain;
    // A copy takes the movie's picture, like a save.
    static const QSet<QString> needMovie{QStringLiteral("reopenMovieAction"),    QStringLiteral("rangeRepeatAction"),
                                         QStringLiteral("movieSizeAction"),      QStringLiteral("fullScreenAction"),
                                         QStringLiteral("fullScreenFillAction"), QStringLiteral("saveCurrentImage"),
                                         QStringLiteral("copy")};
    // The sets are static, so they are built once, on the first call that gets this far.
    if (needMovie.contains(a))
        return s.hasMovie;
    static const QSet<QString> needTracks{QStringLiteral("subtitleVisibleAction"), QStringLiteral("subtitleFontSizeAction"),
                                          QStringLiteral("subtitleVMarginAction"), QStringLiteral("subtitlePositionAction"),
                                          QStringLiteral("subtitleSyncAction")};
    if (needTracks.contains(a))
        return s.subtitlesLoaded;
    // A new action with a precondition needs its own rule above, or it is enabled here.
    return true;
}

// Another view (the playlist's table, the navigation) takes the commands.
bool enabledElsewhere(const MenuItemInfo &item, const MenuState &s)
{
    const QString &a = item.action;
    if (a == QLatin1String("fullNavigationAction"))
        return s.keyWindowIsFullScreen;
    // Here the playlist must not be empty, as for the movie view, but full screen must also be key
    // and navigation inactive.
    if (a == QLatin1String("prevNextMovieAction"))
        return s.keyWindowIsFullScreen && !s.navigating && !s.playlistEmpty;
    if (a == QLatin1String("seekAction"))
        return s.keyWindowIsFullScreen && s.hasMovie && (!isSubtitleSeek(item.tag) || s.subtitlesExist);
    if (a == QLatin1String("fullScreenAction"))
        return s.hasMovie && !s.playlistWindowVisible;
    if (a == QLatin1String("fullScreenFillAction"))
        return s.hasMovie;
    if (a == QLatin1String("desktopBackgroundAction"))
        return s.hasMovie && !s.playlistWindowVisible && !s.fullScreen;
    if (a == QLatin1String("playlistAction"))
        return s.keyWindowIsPlaylist;
    // Whatever has no rule above is disabled, except opening a file, which needs no state at all.
    return a == QLatin1String("openFileAction");
}

}

bool isMenuItemEnabled(const MenuItemInfo &item, const MenuState &state)
{
    return state.movieViewIsResponder ? enabledForMovieView(item, state) : enabledElsewhere(item, state);
}
