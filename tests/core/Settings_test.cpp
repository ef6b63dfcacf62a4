/*
 * Exercises the settings against a real file in a temporary folder: registered defaults, typed
 * storage, codec bindings, edits from outside and the migration of old keys. The fixture tests
 * share the single standard UserDefaults object, which SetUp points at a new folder before
 * registering the defaults. Values set through it, or through the ZSettings functions, land in
 * that folder's file. Setting the same folder a second time stands for a restart, since it makes
 * the object read the file back.
 */
#include "Platform/UserDefaults.h"
#include "Shared/ZelvikDefaults.h"
#include "Shared/ZelvikSettings.h"
#include "Shared/ZelvikSettingsKeys.h"

#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Fresh user values in a folder of their own, with the registry registered.
class Settings : public ::testing::Test {
protected:
    // The folder is switched first because the defaults object lives for the whole process and
    // would otherwise still hold the values of the folder used before. The fixed font name lets
    // SubtitleFontName be compared exactly on any machine.
    void SetUp() override
    {
        defaults.setStorageFolder(folder.path());
        ZSettings::registerZelvikDefaults("Test Sans Bold");
    }
    // GoogleTest builds a new fixture object for each test, so the folder is new too and is
    // removed with the fixture.
    QTemporaryDir folder;
    // This is the same object that the ZSettings functions read and write, which is why they can
    // be called without passing it.
    UserDefaults &defaults = UserDefaults::standard();
};

// Coarser than the QVariant types, so that a number may change its width in the file without
// counting as a change of type.
enum class Kind { Bool, Integer, Real, String, Data, Date, Dictionary, Other };

// An int may come back from the file as a qint64, so both map to Integer, and float and double
// both map to Real. Types the tests do not expect in the settings end up as Other.
Kind kindOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool: return Kind::Bool;
    case QMetaType::Int: case QMetaType::LongLong: return Kind::Integer;
    case QMetaType::Double: case QMetaType::Float: return Kind::Real;
    case QMetaType::QString: return Kind::String;
    case QMetaType::QByteArray: return Kind::Data;
    case QMetaType::QDateTime: return Kind::Date;
    case QMetaType::QVariantMap: return Kind::Dictionary;
    default: return Kind::Other;
    }
}

}

TEST_F(Settings, TheKeyNamesAreExactlyTheRegisteredKeys)
{
    // The map's keys come out sorted, so the list of names is sorted before comparing. Equality
    // then catches a key missing on either side as well as a name listed twice.
    QStringList named;
    for (const char *key : ZKey::Registered)
        named << key;
    const QStringList registered = ZSettings::zelvikDefaults("Test Sans Bold").keys();
    named.sort();
    EXPECT_EQ(named, registered);
}

TEST_F(Settings, AFreshUserReadsTheRegisteredDefaultsAndNothingIsWritten)
{
    const QVariantMap registered = ZSettings::zelvikDefaults("Test Sans Bold");
    // Adding or removing a registered default means changing this count.
    EXPECT_EQ(registered.size(), 72);
    const struct { const char *key; QVariant value; } table[] = {
        {"ViewDuration", false},
        {"OpeningView", 2},
        {"QuitWhenWindowClose", true},
        {"SeekInterval1", 60.0},
        {"FullScreenEffect", 2},
        {"Volume", 1.0},
        {"PrefsSubtitleTab", QString()},
        {"SubtitleFontName", QString("Test Sans Bold")},
        {"SubtitleAutoFontSizeChars", 26},
        {"LetterBoxHeight", 100},
        {"UpdateCheckInterval", 2},
        {"GotoBegginingWhenReopenMovie", false},
        {"GotoBegginingWhenOpenSubtitle", false},
        {"VideoQueueCapacity", 8},
        {"DefaultLanguageIdentifiers", QString()},
        {"FullNavPath", QString("~/Movies")},
        {"ShowActualPathForLink", false},
    };
    for (const auto &entry : table) {
        SCOPED_TRACE(entry.key);
        EXPECT_EQ(defaults.objectForKey(entry.key), entry.value);
    }
    // Read as a date, since the registered value is a moment in time: the epoch, in UTC.
    EXPECT_EQ(defaults.objectForKey("LastUpdateCheckTime").toDateTime(), QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
    EXPECT_EQ(ZDefaults::colorForKey("SubtitleTextColor"), QColor::fromRgbF(1, 1, 1, 1));
    EXPECT_EQ(ZDefaults::colorForKey("SubtitleStrokeColor"), QColor::fromRgbF(0, 0, 0, 1));
    EXPECT_EQ(ZDefaults::colorForKey("SubtitleShadowColor"), QColor::fromRgbF(0, 0, 0, 1));
    // These keys must stay out of the registered table. The test looks for the key itself, so an
    // entry with an invalid value would fail too.
    for (const char *unregistered : {"Playlist", "LastPlayedMovieTime", "LastPlayedMovieRepeatRange", "USER_LANG1"})
        EXPECT_FALSE(registered.contains(unregistered)) << unregistered;
    // Comes after the reads above, to show that asking for a default does not create the file.
    EXPECT_FALSE(QFile::exists(defaults.filePath()));
}

TEST_F(Settings, EveryDefaultKeepsItsValueAndTypeThroughTheSettingsFile)
{
    const QVariantMap registered = ZSettings::zelvikDefaults("Test Sans Bold");
    // Stores the defaults as explicit user values; otherwise they would not be written and the
    // file would not be tested.
    for (auto it = registered.begin(); it != registered.end(); ++it)
        defaults.setObject(it.value(), it.key());
    // Setting the same folder again discards the values in memory and loads them from the file.
    defaults.setStorageFolder(folder.path());
    for (auto it = registered.begin(); it != registered.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        // Without this check a value lost in the file would go unnoticed, because the lookup would
        // fall back to the identical registered default.
        ASSERT_TRUE(defaults.hasUserValue(it.key()));
        const QVariant stored = defaults.objectForKey(it.key());
        // Two values of unknown type would both be Other and compare equal, so Other is ruled out
        // first.
        ASSERT_NE(kindOf(it.value()), Kind::Other);
        EXPECT_EQ(kindOf(stored), kindOf(it.value()));
        // A map has no string form, so its keys are compared instead, and dates are compared as
        // moments. The rest go through strings, where an int 7 and a qint64 7 look the same.
        if (kindOf(it.value()) == Kind::Dictionary)
            EXPECT_EQ(stored.toMap().keys(), it.value().toMap().keys());
        else if (kindOf(it.value()) == Kind::Date)
            EXPECT_EQ(stored.toDateTime(), it.value().toDateTime());
        else
            EXPECT_EQ(stored.toString(), it.value().toString());
    }
}

TEST(SettingsEncoding, AKoreanSystemReadsSubtitlesAsDOSKorean)
{
    // Mac Korean is exchanged for 1058; UTF-8 and 0 come back as they went in.
    EXPECT_EQ(ZSettings::subtitleEncodingForSystemEncoding(ZSettings::EncodingMacKorean), 1058);
    EXPECT_EQ(ZSettings::subtitleEncodingForSystemEncoding(ZSettings::EncodingUTF8), ZSettings::EncodingUTF8);
    EXPECT_EQ(ZSettings::subtitleEncodingForSystemEncoding(0), 0);
}

TEST_F(Settings, TheDefaultBindingNamesAnEngineForEveryCodec)
{
    const QVariantMap binding = ZSettings::defaultCodecBinding();
    // The later tests build on this count: one added identifier makes 51.
    EXPECT_EQ(binding.size(), 50);
    // Engine 0 is the system player and engine 1 is FFmpeg.
    for (int systemPlayer : {1, 10, 130, 301, 600, 610})
        EXPECT_EQ(ZSettings::defaultDecoderForCodecId(systemPlayer), 0) << systemPlayer;
    for (int ffmpeg : {0, 100, 108, 144, 181, 300, 302, 530, 830, 9000, 9070})
        EXPECT_EQ(ZSettings::defaultDecoderForCodecId(ffmpeg), 1) << ffmpeg;
    // Identifiers without an entry follow the entry "0".
    EXPECT_EQ(ZSettings::defaultDecoderForCodecId(50600), 1);
    EXPECT_EQ(ZSettings::defaultDecoderForCodecId(9999), 1);
    EXPECT_EQ(ZSettings::defaultDecoderForCodecId(9075), 1);
    // The engine comes first, the codec identifier second. This rebinds the entry "0", so 9999,
    // which has no entry, follows it to 0, while 300 keeps its own entry with 1.
    ZSettings::setDefaultDecoder(0, 0);
    EXPECT_EQ(ZSettings::defaultDecoderForCodecId(9999), 0);
    EXPECT_EQ(ZSettings::defaultDecoderForCodecId(300), 1);
}

TEST_F(Settings, TheFirstRebindingStoresTheWholeTable)
{
    // A stored dictionary replaces the registered one as a whole. So the 50 default entries have
    // to be copied along with the new one, or the other codecs would lose their bindings.
    ZSettings::setDefaultDecoder(0, 12345);
    QVariantMap stored = defaults.dictionaryForKey("DefaultCodecBinding");
    ASSERT_TRUE(defaults.hasUserValue("DefaultCodecBinding"));
    EXPECT_EQ(stored.size(), 51);
    EXPECT_EQ(ZSettings::defaultDecoderForCodecId(12345), 0);
    // Still 1, which comes from the copied entry, since nothing has rebound 300 yet.
    EXPECT_EQ(ZSettings::defaultDecoderForCodecId(300), 1);

    // The set overload rebinds several identifiers in one call.
    ZSettings::setDefaultDecoder(0, std::set<int>{300, 302});
    EXPECT_EQ(ZSettings::defaultDecoderForCodecId(300), 0);
    EXPECT_EQ(ZSettings::defaultDecoderForCodecId(302), 0);

    // A negative identifier rebinds every key of the table, the added one too.
    ZSettings::setDefaultDecoder(1, -1);
    stored = defaults.dictionaryForKey("DefaultCodecBinding");
    // Still 51, so -1 was not stored as an identifier of its own.
    EXPECT_EQ(stored.size(), 51);
    for (const QVariant &value : stored)
        EXPECT_EQ(value.toInt(), 1);

    // A binding without "0" falls back to the system player.
    stored.remove("0");
    // The remaining entries all say 1, so the 0 below can come only from the fallback.
    defaults.setObject(stored, "DefaultCodecBinding");
    EXPECT_EQ(ZSettings::defaultDecoderForCodecId(9999), 0);
}

// Replaces the settings file behind the program's back, as an editor does.
static void editSettingsFile(const QString &path, const QByteArray &text)
{
    // The text is written beside the settings file and then moved into place, so the settings path
    // does not hold a half-written file. The ASSERT macros leave this helper, not the calling
    // test.
    QFile file(path + ".edit");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(text), text.size());
    file.close();
    // QFile::rename does not replace an existing file, so the old one goes first. The result is
    // ignored because there may be no file yet on the first edit.
    QFile::remove(path);
    ASSERT_TRUE(QFile::rename(path + ".edit", path));
}

TEST_F(Settings, ABindingEditedByHandCountsFromTheNextRead)
{
    // Written by hand: plain JSON values, without the file's type tags.
    editSettingsFile(defaults.filePath(), R"({"DefaultCodecBinding": {"301": 1, "300": 0, "0": 1}})");
    EXPECT_EQ(ZSettings::defaultDecoderForCodecId(301), 0) << "not read again before it is asked to";
    // Outside edits count from this call on; until then 301 gives the registered 0.
    defaults.reloadIfChangedOnDisk();
    EXPECT_EQ(ZSettings::defaultDecoderForCodecId(301), 1);
    EXPECT_EQ(ZSettings::defaultDecoderForCodecId(300), 0);
    // 9999 has no entry in the edited table either and follows its "0", which is 1.
    EXPECT_EQ(ZSettings::defaultDecoderForCodecId(9999), 1);

    // A change made in the program keeps the edit, now typed.
    ZSettings::setDefaultDecoder(0, 610);
    // Loads from the file, to show that the edited entry for 301 was written together with the new
    // one for 610.
    defaults.setStorageFolder(folder.path());
    EXPECT_EQ(ZSettings::defaultDecoderForCodecId(301), 1);
    EXPECT_EQ(ZSettings::defaultDecoderForCodecId(610), 0);

    // An edit made after the program's last write is not written over.
    editSettingsFile(defaults.filePath(), R"({"DefaultCodecBinding": {"301": 0}, "Volume": 0.25})");
    // Storing an unrelated key has to take in the changed file first. If the values in memory were
    // simply written out, 301 would go back to 1 and the edited volume would be lost.
    defaults.setObject(true, "ActivateOnDragging");
    defaults.setStorageFolder(folder.path());
    EXPECT_EQ(ZSettings::defaultDecoderForCodecId(301), 0);
    EXPECT_FLOAT_EQ(defaults.floatForKey("Volume"), 0.25f);
    EXPECT_TRUE(defaults.boolForKey("ActivateOnDragging"));
}

TEST_F(Settings, UntaggedValuesReadAsTheirJsonTypes)
{
    editSettingsFile(defaults.filePath(),
                     R"({"a": true, "b": 7, "c": 0.5, "d": "text", "e": [1, "x"], "f": {"t": 3}, "g": null})");
    defaults.reloadIfChangedOnDisk();
    EXPECT_EQ(defaults.objectForKey("a"), QVariant(true));
    // JSON has one number type; whole numbers are read as qint64 and those with a fraction as
    // double.
    EXPECT_EQ(defaults.objectForKey("b"), QVariant(qint64(7)));
    EXPECT_EQ(defaults.objectForKey("c"), QVariant(0.5));
    EXPECT_EQ(defaults.objectForKey("d"), QVariant(QStringLiteral("text")));
    EXPECT_EQ(defaults.arrayForKey("e"), (QVariantList{qint64(1), QStringLiteral("x")}));
    EXPECT_EQ(defaults.dictionaryForKey("f").value("t"), QVariant(qint64(3)));
    // A null gives an invalid variant, so a caller sees it as no value.
    EXPECT_FALSE(defaults.objectForKey("g").isValid());
}

TEST_F(Settings, KeysOfOlderVersionsAreRemovedAndMigrated)
{
    // The map lists the user keys expected after the migration; an empty one means that the old
    // key disappears without a successor. SubtitlePosition 2, for example, becomes
    // SubtitleVPosition 4 with a LetterBoxHeight of 2, while 7 and 100 leave nothing behind.
    const struct Case {
        const char *oldKey;
        QVariant oldValue;
        QVariantMap migrated;
    } cases[] = {
        {"AutoFullScreen", true, {{"OpeningView", 5}}},
        {"AutoFullScreen", false, {}},
        {"BlackoutSecondaryScreen", true, {{"FullScreenBlackScreens", true}}},
        {"BlackoutSecondaryScreen", false, {}},
        {"SubtitlePosition", -1, {{"SubtitleVPosition", 3}, {"LetterBoxHeight", 0}}},
        {"SubtitlePosition", 0, {{"SubtitleVPosition", 4}, {"LetterBoxHeight", 0}}},
        {"SubtitlePosition", 2, {{"SubtitleVPosition", 4}, {"LetterBoxHeight", 2}}},
        {"SubtitlePosition", 100, {}},
        {"SubtitlePosition", 7, {}},
        {"OpeningResize", 0, {{"OpeningView", 0}}},
        {"OpeningResize", 1, {{"MovieResizeCenter", 0}}},
        {"OpeningResize", 2, {{"MovieResizeCenter", 3}}},
        {"OpeningResize", 3, {{"MovieResizeCenter", 5}}},
        {"OpeningResize", 4, {}},
        {"WindowResize", 1, {}},
        {"WindowResize", 0, {{"WindowResizeMode", 0}}},
        {"DraggingAction", 0, {}},
        {"DraggingAction", 2, {{"ViewDragAction", 2}}},
        {"DisablePerianSubtitle", false, {{"UseQuickTimeSubtitles", 1}}},
        {"DisablePerianSubtitle", true, {}},
        {"AutoSubtitlePositionMaxLines", 2, {}},
        {"AutoSubtitlePositionMaxLines", 3, {{"AutoLetterBoxHeightMaxLines", 3}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("%1 = %2").arg(c.oldKey, c.oldValue.toString()).toStdString());
        // A folder per case keeps the keys migrated in one row from showing up in the next.
        QTemporaryDir fresh;
        defaults.setStorageFolder(fresh.path());
        defaults.setObject(c.oldValue, c.oldKey);
        ZSettings::checkLegacyPreferences(defaults);
        // Comparing the whole key list proves that the old key is gone and that nothing unexpected
        // was added.
        EXPECT_EQ(defaults.userKeys(), c.migrated.keys());
        // Read as integers so that flags and numbers share one check; true counts as 1.
        for (auto it = c.migrated.begin(); it != c.migrated.end(); ++it)
            EXPECT_EQ(defaults.integerForKey(it.key()), it.value().toLongLong()) << it.key().toStdString();
    }
}
