/*
 * Checks that the last played state survives a save and a load through UserDefaults, and that the
 * RememberLastPlay setting governs both. The repeat range is stored as text, so its conversion is
 * tested in both directions first.
 */
#include "LastPlayedState.h"

#include "Platform/UserDefaults.h"
#include "Shared/ZelvikSettingsKeys.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(LastPlayedState, RepeatRangeText)
{
    EXPECT_EQ(repeatRangeText({12, 30}), "{12, 30}");
    struct Case {
        const char *text;
        ZRange range;
    };
    // Numbers the text lacks become 0, so "{7}" reads as {7, 0} and text without numbers as {0,
    // 0}. The space after the comma is optional.
    const Case cases[] = {{"{12, 30}", {12, 30}}, {"{0, 0}", {0, 0}}, {"{7}", {7, 0}},
                          {"", {0, 0}},           {"none", {0, 0}}, {"{3,4}", {3, 4}}};
    for (const Case &c : cases)
        EXPECT_EQ(repeatRangeFromText(c.text), c.range) << c.text;
}

TEST(LastPlayedState, SavedOnlyWhileRemembered)
{
    QTemporaryDir dir;
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setStorageFolder(dir.path());

    defaults.setObject(true, ZKey::RememberLastPlay);
    // The explicit length of 13 keeps the bytes after the embedded zero, which a plain C string
    // would lose.
    const LastPlayedState state{QByteArray("archive\0bytes", 13), 42.5f, {10, 20}};
    ASSERT_TRUE(saveLastPlayedState(defaults, state));
    EXPECT_EQ(defaults.stringForKey(ZKey::LastPlayedMovieRepeatRange), "{10, 20}");

    // A new run reads the same file.
    defaults.setStorageFolder(dir.path());
    const auto loaded = loadLastPlayedState(defaults);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->playlistArchive, state.playlistArchive);
    EXPECT_FLOAT_EQ(loaded->lastPlayedMovieTime, 42.5f);
    EXPECT_EQ(loaded->lastPlayedMovieRepeatRange, (ZRange{10, 20}));

    defaults.setObject(false, ZKey::RememberLastPlay);
    // The values are still stored here; the setting alone hides them. The save that follows
    // succeeds by removing them.
    EXPECT_FALSE(loadLastPlayedState(defaults));
    ASSERT_TRUE(saveLastPlayedState(defaults, state));
    for (const char *key : {"Playlist", "LastPlayedMovieTime", "LastPlayedMovieRepeatRange"})
        EXPECT_FALSE(defaults.hasUserValue(key)) << key;

    defaults.setObject(true, ZKey::RememberLastPlay);
    const auto empty = loadLastPlayedState(defaults);
    // Remembering with nothing stored gives an empty state, not the absent one that a switched-off
    // setting gives.
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->playlistArchive.isEmpty());
    EXPECT_EQ(empty->lastPlayedMovieTime, 0);
    EXPECT_EQ(empty->lastPlayedMovieRepeatRange, (ZRange{0, 0}));
    // The defaults object is shared by the whole process, so the setting is taken out again for
    // later tests.
    defaults.removeObjectForKey(ZKey::RememberLastPlay);
}
