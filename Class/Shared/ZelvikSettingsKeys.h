/*
 * Declares the strings under which settings are stored, and two arrays for walking over them.
 * Registration, lookup and migration in ZelvikSettings.cpp meet only through these strings, so
 * changing a string's text cuts the program off from values already stored, while renaming a
 * constant does not. A new registered setting needs three matching edits: its constant, its place
 * in Registered and its default in zelvikDefaults. The compiler does not check that they agree.
 */
#pragma once
// The name of every setting kept in the user defaults. Code reads and writes
// settings through these names only; the registered defaults and their
// meaning are in ZelvikSettings.

namespace ZKey {

// The registered keys, in registration order.
inline constexpr char PreferencePane[] = "PreferencePane";
inline constexpr char ControlTab[] = "ControlTab";
inline constexpr char ViewDuration[] = "ViewDuration";
// Defaults to 2. Migration can store 5 (from AutoFullScreen) or 0 (from OpeningResize), the latter
// winning when both apply.
inline constexpr char OpeningView[] = "OpeningView";
inline constexpr char AutodetectMovieSeries[] = "AutodetectMovieSeries";
inline constexpr char AutoPlayOnFullScreen[] = "AutoPlayOnFullScreen";
inline constexpr char AlwaysOnTop[] = "AlwaysOnTop";
inline constexpr char AlwaysOnTopOnPlaying[] = "AlwaysOnTopOnPlaying";
inline constexpr char DeactivateScreenSaver[] = "DeactivateScreenSaver";
inline constexpr char QuitWhenWindowClose[] = "QuitWhenWindowClose";
inline constexpr char RememberLastPlay[] = "RememberLastPlay";
inline constexpr char SupportAppleRemote[] = "SupportAppleRemote";
inline constexpr char FullNavUse[] = "FullNavUse";
inline constexpr char FullNavShowiTunesMovies[] = "FullNavShowiTunesMovies";
inline constexpr char FullNavShowiTunesPodcasts[] = "FullNavShowiTunesPodcasts";
inline constexpr char FullNavShowiTunesTVShows[] = "FullNavShowiTunesTVShows";
inline constexpr char FullNavOnStartup[] = "FullNavOnStartup";
// The three intervals default to 5, 60 and 300, stored as floating-point numbers. Code holding an
// index goes through SeekIntervals below, where index 1 gives this group's second key and so 60.
inline constexpr char SeekInterval0[] = "SeekInterval0";
inline constexpr char SeekInterval1[] = "SeekInterval1";
inline constexpr char SeekInterval2[] = "SeekInterval2";
inline constexpr char FullScreenEffect[] = "FullScreenEffect";
inline constexpr char FullScreenFillForWideMovie[] = "FullScreenFillForWideMovie";
inline constexpr char FullScreenFillForStdMovie[] = "FullScreenFillForStdMovie";
inline constexpr char FullScreenUnderScan[] = "FullScreenUnderScan";
// Off by default; migration turns it on when the old BlackoutSecondaryScreen was nonzero.
inline constexpr char FullScreenBlackScreens[] = "FullScreenBlackScreens";
inline constexpr char Volume[] = "Volume";
inline constexpr char AutodetectDigitalAudioOut[] = "AutodetectDigitalAudioOut";
inline constexpr char UpdateSystemVolume[] = "UpdateSystemVolume";
inline constexpr char SubtitleEnable[] = "SubtitleEnable";
inline constexpr char PrefsSubtitleTab[] = "PrefsSubtitleTab";
// The default is not a constant: it follows the system's encoding at registration, for example
// 1058 on a Korean system and 0x08000100 on a UTF-8 one.
inline constexpr char SubtitleEncoding[] = "SubtitleEncoding";
// The default is the name passed to registerZelvikDefaults, so it may differ between systems.
inline constexpr char SubtitleFontName[] = "SubtitleFontName";
inline constexpr char SubtitleFontSize[] = "SubtitleFontSize";
inline constexpr char SubtitleAutoFontSize[] = "SubtitleAutoFontSize";
inline constexpr char SubtitleAutoFontSizeChars[] = "SubtitleAutoFontSizeChars";
// Holds archived color bytes, as do the stroke and shadow colors; a plain color name or QColor
// stored here would not match the registered form.
inline constexpr char SubtitleTextColor[] = "SubtitleTextColor";
inline constexpr char SubtitleStrokeColor[] = "SubtitleStrokeColor";
inline constexpr char SubtitleStrokeWidth[] = "SubtitleStrokeWidth";
inline constexpr char SubtitleShadowColor[] = "SubtitleShadowColor";
inline constexpr char SubtitleShadowBlur[] = "SubtitleShadowBlur";
inline constexpr char SubtitleShadowOffset[] = "SubtitleShadowOffset";
inline constexpr char SubtitleShadowDarkness[] = "SubtitleShadowDarkness";
// Defaults to 4. Migration of SubtitlePosition writes this key and LetterBoxHeight together,
// because the old setting combined both.
inline constexpr char SubtitleVPosition[] = "SubtitleVPosition";
inline constexpr char SubtitleHMargin[] = "SubtitleHMargin";
inline constexpr char SubtitleVMargin[] = "SubtitleVMargin";
inline constexpr char SubtitleLineSpacing[] = "SubtitleLineSpacing";
// Defaults to 100, whereas migrated values lie between 0 and 3, so readers must cope with both.
inline constexpr char LetterBoxHeight[] = "LetterBoxHeight";
inline constexpr char SubtitleScreenMargin[] = "SubtitleScreenMargin";
inline constexpr char PrefsAdvancedTab[] = "PrefsAdvancedTab";
inline constexpr char UpdateCheckInterval[] = "UpdateCheckInterval";
// A date and time. The default is the start of 1970 in UTC, a valid date, so readers get something
// they can compare even before a first check.
inline constexpr char LastUpdateCheckTime[] = "LastUpdateCheckTime";
// A dictionary from decimal codec identifiers to engine numbers, with "0" as the fallback entry.
// Change it through setDefaultDecoder, which keeps the other entries; storing a fresh dictionary
// here would drop them.
inline constexpr char DefaultCodecBinding[] = "DefaultCodecBinding";
inline constexpr char ActivateOnDragging[] = "ActivateOnDragging";
inline constexpr char AutoShowDock[] = "AutoShowDock";
inline constexpr char UsePlayPanel[] = "UsePlayPanel";
inline constexpr char FloatingPlaylist[] = "FloatingPlaylist";
// The spelling of this string and the next is part of the stored key and has to stay exactly as it
// is.
inline constexpr char GotoBegginingWhenReopenMovie[] = "GotoBegginingWhenReopenMovie";
inline constexpr char GotoBegginingWhenOpenSubtitle[] = "GotoBegginingWhenOpenSubtitle";
// Defaults to 0; migration stores 0, 3 or 5 for the old OpeningResize values 1, 2 and 3.
inline constexpr char MovieResizeCenter[] = "MovieResizeCenter";
// Defaults to 2, and takes over an old WindowResize value unless that value is 1.
inline constexpr char WindowResizeMode[] = "WindowResizeMode";
inline constexpr char ViewDragAction[] = "ViewDragAction";
inline constexpr char CaptureFormat[] = "CaptureFormat";
inline constexpr char IncludeLetterBoxOnCapture[] = "IncludeLetterBoxOnCapture";
inline constexpr char UseFastDecoding[] = "UseFastDecoding";
inline constexpr char VideoQueueCapacity[] = "VideoQueueCapacity";
// Registered as false, but migration stores the integer 1, so read it by converting to a truth
// value rather than by comparing types.
inline constexpr char UseQuickTimeSubtitles[] = "UseQuickTimeSubtitles";
inline constexpr char AutoLoadMKVEmbeddedSubtitles[] = "AutoLoadMKVEmbeddedSubtitles";
inline constexpr char SubtitleReplaceNLWithBR[] = "SubtitleReplaceNLWithBR";
// The default comes from the string table, so it can change with the interface language, and it is
// empty when there is no translation.
inline constexpr char DefaultLanguageIdentifiers[] = "DefaultLanguageIdentifiers";
inline constexpr char AutoLetterBoxHeightMaxLines[] = "AutoLetterBoxHeightMaxLines";
// The default "~/Movies" keeps its tilde. Qt's file classes do not expand it, so the home folder
// must be put in before the path is used.
inline constexpr char FullNavPath[] = "FullNavPath";
inline constexpr char ShowActualPathForLink[] = "ShowActualPathForLink";

// Every registered key.
inline constexpr const char *Registered[] = {
    PreferencePane, ControlTab, ViewDuration, OpeningView, AutodetectMovieSeries, AutoPlayOnFullScreen,
    AlwaysOnTop, AlwaysOnTopOnPlaying, DeactivateScreenSaver, QuitWhenWindowClose, RememberLastPlay,
    SupportAppleRemote, FullNavUse, FullNavShowiTunesMovies, FullNavShowiTunesPodcasts,
    FullNavShowiTunesTVShows, FullNavOnStartup, SeekInterval0, SeekInterval1, SeekInterval2, FullScreenEffect,
    FullScreenFillForWideMovie, FullScreenFillForStdMovie, FullScreenUnderScan, FullScreenBlackScreens,
    Volume, AutodetectDigitalAudioOut, UpdateSystemVolume, SubtitleEnable, PrefsSubtitleTab, SubtitleEncoding,
    SubtitleFontName, SubtitleFontSize, SubtitleAutoFontSize, SubtitleAutoFontSizeChars, SubtitleTextColor,
    SubtitleStrokeColor, SubtitleStrokeWidth, SubtitleShadowColor, SubtitleShadowBlur, SubtitleShadowOffset,
    SubtitleShadowDarkness, SubtitleVPosition, SubtitleHMargin, SubtitleVMargin, SubtitleLineSpacing,
    LetterBoxHeight, SubtitleScreenMargin, PrefsAdvancedTab, UpdateCheckInterval, LastUpdateCheckTime,
    DefaultCodecBinding, ActivateOnDragging, AutoShowDock, UsePlayPanel, FloatingPlaylist,
    GotoBegginingWhenReopenMovie, GotoBegginingWhenOpenSubtitle, MovieResizeCenter, WindowResizeMode,
    ViewDragAction, CaptureFormat, IncludeLetterBoxOnCapture, UseFastDecoding, VideoQueueCapacity,
    UseQuickTimeSubtitles, AutoLoadMKVEmbeddedSubtitles, SubtitleReplaceNLWithBR, DefaultLanguageIdentifiers,
    AutoLetterBoxHeightMaxLines, FullNavPath, ShowActualPathForLink
};

// The seek intervals by index (0 to 2).
inline constexpr const char *SeekIntervals[] = {SeekInterval0, SeekInterval1, SeekInterval2};

// Keys read without a registered default.
inline constexpr char UserLanguage[] = "USER_LANG1";  // dashcam string-table language, a decimal code
// Being absent from Registered, this key and those after it get no value from zelvikDefaults, so
// the reading code must handle a missing one.
inline constexpr char MapTileURL[] = "MapTileURL";    // map tile address template
inline constexpr char MapTileAttribution[] = "MapTileAttribution";
// The update server (its "latest" tells the newest version) and the
// download page; empty: no update check.
inline constexpr char UpdateServerURL[] = "UpdateServerURL";
inline constexpr char UpdatePageURL[] = "UpdatePageURL";
// The preferences window's place (its frame's name "PreferencesWindow"):
// the top-left corner of its frame, x and y.
inline constexpr char PreferencesWindowFrame[] = "PreferencesWindow Frame";
// The last play, kept while "RememberLastPlay" is set.
inline constexpr char Playlist[] = "Playlist";
inline constexpr char LastPlayedMovieTime[] = "LastPlayedMovieTime";
inline constexpr char LastPlayedMovieRepeatRange[] = "LastPlayedMovieRepeatRange";
// The playlist window's frame, [x, y, width, height].
inline constexpr char PlaylistPanel[] = "PlaylistPanel";
// Set while the last played movie is being reopened at start-up, until a
// movie plays.
inline constexpr char ReopenLastPlayedMovieUnderWay[] = "ReopenLastPlayedMovieUnderWay";
// The folder the open panels showed last, where the next one starts.
inline constexpr char OpenPanelFolder[] = "OpenPanelFolder";

// Keys of older versions, removed and carried over at start-up.
inline constexpr char LegacyAutoFullScreen[] = "AutoFullScreen";
// Only a nonzero value is carried over; zero is removed without touching the current setting.
inline constexpr char LegacyBlackoutSecondaryScreen[] = "BlackoutSecondaryScreen";
// Feeds two current keys: -1 gives SubtitleVPosition 3 and LetterBoxHeight 0, while 0 to 3 give
// position 4 and that number as the height.
inline constexpr char LegacySubtitlePosition[] = "SubtitlePosition";
// Value 0 goes to OpeningView, 1 to 3 go to MovieResizeCenter, and other values are discarded.
inline constexpr char LegacyOpeningResize[] = "OpeningResize";
inline constexpr char LegacyWindowResize[] = "WindowResize";
inline constexpr char LegacyDraggingAction[] = "DraggingAction";
// Has the opposite sense to UseQuickTimeSubtitles: only a stored 0 is carried over, as 1.
inline constexpr char LegacyDisablePerianSubtitle[] = "DisablePerianSubtitle";
// A stored 2 is not copied, since AutoLetterBoxHeightMaxLines already defaults to it.
inline constexpr char LegacyAutoSubtitlePositionMaxLines[] = "AutoSubtitlePositionMaxLines";

}
