#pragma once
// The last played state kept in the user defaults between runs while
// "RememberLastPlay" is set: the display playlist's archive ("Playlist"), the
// position where the last movie was closed ("LastPlayedMovieTime", seconds)
// and its repeat range ("LastPlayedMovieRepeatRange", "{location, length}"
// in whole seconds).
#include "Shared/ZelvikString.h"

#include <QByteArray>
#include <optional>

class UserDefaults;

struct LastPlayedState {
    QByteArray playlistArchive;
    float lastPlayedMovieTime = 0;
    ZRange lastPlayedMovieRepeatRange;
};

// With "RememberLastPlay" set, writes the three keys; otherwise removes them.
// False when the settings file could not be written.
bool saveLastPlayedState(UserDefaults &defaults, const LastPlayedState &state);

// Nothing without "RememberLastPlay"; else what is stored (an empty archive
// when "Playlist" holds none, time 0 and range {0, 0} where a key is missing
// or unreadable).
std::optional<LastPlayedState> loadLastPlayedState(const UserDefaults &defaults);

// "{location, length}", and back: the first two whole numbers in the text,
// 0 for each that is missing.
QString repeatRangeText(const ZRange &range);
ZRange repeatRangeFromText(const QString &text);
