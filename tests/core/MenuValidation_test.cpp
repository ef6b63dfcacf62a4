/*
 * Checks which menu items are enabled, as a table of an item, a change to a default MenuState and
 * the expected answer. The single test walks the table, builds a fresh state for each row, lets
 * the row alter it and asks isMenuItemEnabled. A new rule needs only a new row; the small
 * functions before the table are state changes that several rows share.
 */
#include "MenuValidation.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One row. The state function receives a default MenuState and sets only what matters to the row,
// so the rows also depend on the defaults of that type, such as no movie and an empty playlist.
struct Case {
    const char *name;
    MenuItemInfo item;
    std::function<void(MenuState &)> state;
    bool enabled;
};

// Leaves everything else at its default, so a row that uses it shows what a movie alone enables or
// fails to enable.
void withMovie(MenuState &s)
{
    s.hasMovie = true;
}

// The keyboard focus is outside the main window. Rows that need a movie as well call this and then
// set hasMovie themselves.
void elsewhere(MenuState &s)
{
    s.movieViewIsResponder = false;
    s.keyWindowIsMain = false;
}

// Three enabled subtitles is the count at which a further alternate language is refused. No movie
// is set, so the language rows show that the subtitle fields alone decide.
void threeTracksEnabled(MenuState &s)
{
    s.subtitlesExist = s.subtitlesLoaded = true;
    s.enabledSubtitleCount = 3;
}

// An item is given by its action and tag, and for languages by two flags: alternate, then ticked.
// The tag can change the rule within one action: seekAction with 10 needs only a movie, with 40 or
// -40 it needs subtitles too. At three enabled subtitles only an unticked alternate language is
// disabled; a ticked one stays enabled, so that it can still be switched off.
const Case cases[] = {
    {"no movie: seek disabled", {"seekAction", 10}, [](MenuState &) {}, false},
    {"no movie: save disabled", {"saveCurrentImage", 0}, [](MenuState &) {}, false},
    {"no movie: full screen disabled", {"fullScreenAction", 0}, [](MenuState &) {}, false},
    {"no movie: open enabled", {"openFileAction", 0}, [](MenuState &) {}, true},
    {"movie: seek enabled", {"seekAction", -10}, withMovie, true},
    {"movie: subtitle seek needs subtitles", {"seekAction", 40}, withMovie, false},
    {"movie with subtitles: subtitle seek", {"seekAction", -40},
     [](MenuState &s) { s.hasMovie = s.subtitlesExist = true; }, true},
    {"open URL never", {"openURLAction", 0}, withMovie, false},
    {"square pixels: encoded size disabled", {"aspectRatioAction", 1}, withMovie, false},
    {"square pixels: 16:9 enabled", {"aspectRatioAction", 3}, withMovie, true},
    {"DV: encoded size enabled", {"aspectRatioAction", 1},
     [](MenuState &s) { s.hasMovie = s.movieIsAnamorphic = true; }, true},
    {"unticked alternate language, three enabled", {"subtitleLanguageAction", 3, true, false}, threeTracksEnabled,
     false},
    {"ticked alternate language, three enabled", {"subtitleLanguageAction", 1, true, true}, threeTracksEnabled, true},
    {"unticked plain language, three enabled", {"subtitleLanguageAction", 3, false, false}, threeTracksEnabled, true},
    {"unticked alternate language, two enabled", {"subtitleLanguageAction", 3, true, false},
     [](MenuState &s) {
         threeTracksEnabled(s);
         // Must follow the shared setup, which sets the count to 3. One below the limit, the same
         // unticked alternate language is enabled.
         s.enabledSubtitleCount = 2;
     },
     true},
    {"empty track list: language disabled", {"subtitleLanguageAction", 0},
     [](MenuState &s) { s.subtitlesExist = true; }, false},
    {"empty track list: reopen subtitle enabled", {"reopenSubtitleAction", 4},
     [](MenuState &s) { s.subtitlesExist = true; }, true},
    {"visibility needs tracks", {"subtitleVisibleAction", 0}, withMovie, false},
    {"subtitle file needs SubtitleEnable", {"openSubtitleFileAction", 0},
     [](MenuState &s) { s.hasMovie = true; s.subtitleEnable = false; }, false},
    {"audio track needs a track", {"audioTrackAction", 0}, withMovie, false},
    {"under scan needs the setting", {"fullScreenUnderScanAction", 0}, withMovie, false},
    {"under scan with the setting", {"fullScreenUnderScanAction", 0},
     [](MenuState &s) { s.hasMovie = true; s.fullScreenUnderScan = 5; }, true},
    {"desktop background not in full screen", {"desktopBackgroundAction", 0},
     [](MenuState &s) { s.hasMovie = s.fullScreen = true; }, false},
    {"navigation needs FullNavUse", {"fullNavigationAction", 0}, [](MenuState &) {}, false},
    {"previous movie needs a playlist", {"prevNextMovieAction", -1}, [](MenuState &) {}, false},
    {"next movie with a playlist", {"prevNextMovieAction", 1}, [](MenuState &s) { s.playlistEmpty = false; }, true},
    {"always on top on the main window", {"alwaysOnTopAction", 0}, [](MenuState &) {}, true},
    {"playlist window key: everything off", {"openFileAction", 0},
     [](MenuState &s) { s.keyWindowIsPlaylist = true; }, false},
    {"elsewhere: open stays enabled", {"openFileAction", 0}, elsewhere, true},
    {"elsewhere: seek disabled", {"seekAction", 10},
     [](MenuState &s) { elsewhere(s); s.hasMovie = true; }, false},
    {"elsewhere: full screen with a movie", {"fullScreenAction", 0},
     [](MenuState &s) { elsewhere(s); s.hasMovie = true; }, true},
    {"elsewhere: full screen while the playlist shows", {"fullScreenAction", 0},
     [](MenuState &s) { elsewhere(s); s.hasMovie = s.playlistWindowVisible = true; }, false},
    {"elsewhere: always on top disabled", {"alwaysOnTopAction", 0}, elsewhere, false},
    {"full-screen navigation: seek with a movie", {"seekAction", 10},
     [](MenuState &s) { elsewhere(s); s.keyWindowIsFullScreen = s.hasMovie = true; }, true},
    {"full-screen navigation: next movie while navigating", {"prevNextMovieAction", 1},
     [](MenuState &s) {
         elsewhere(s);
         // Navigating is what disables the item here: the playlist is filled, and the row before
         // shows that a full-screen key window does not by itself block a seek.
         s.keyWindowIsFullScreen = s.navigating = true;
         s.playlistEmpty = false;
     },
     false},
};

}

TEST(MenuValidation, TableOfCases)
{
    for (const Case &c : cases) {
        // Made anew for each row, so no row sees what an earlier one set.
        MenuState state;
        c.state(state);
        // A mismatch prints the row's name and the loop goes on, so one run reports all failing
        // rows.
        EXPECT_EQ(isMenuItemEnabled(c.item, state), c.enabled) << c.name;
    }
}
