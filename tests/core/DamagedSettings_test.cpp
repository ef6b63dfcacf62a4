// A settings file that does not read whole is kept aside before anything
// writes, the settings start from the defaults, and the user is told once.
#include "Platform/UserDefaults.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A settings file as a run writes it.
QByteArray savedSettings(const QString &folder)
{
    // The store is one shared object, so every test points it at its own temporary folder before
    // checking what it holds.
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setStorageFolder(folder);
    defaults.setObject(true, "RememberLastPlay");
    defaults.setObject(QString("DejaVu Sans"), "SubtitleFontName");
    // Synchronizing before the read means the returned bytes do not depend on when setObject
    // writes.
    defaults.synchronize();
    return TestSupport::readFileBytes(defaults.filePath());
}

}

// Each case plants a bad settings.json in a fresh folder and then switches the store to that
// folder. The switch must come after the file is written, because everything checked below is the
// outcome of opening it.
TEST(DamagedSettings, AreKeptAsideAndTheDefaultsAreUsed)
{
    QTemporaryDir source;
    const QByteArray whole = savedSettings(source.path());
    // Guards the first case: half of more than 40 bytes is still a real piece of the file and not
    // an empty text.
    ASSERT_GT(whole.size(), 40);
    const struct {
        const char *name;
        // The texts fail in different ways. Some are not whole JSON, one is whole but has an array
        // at the top, and the rest are well formed but hold a text or key over its limit. One
        // overlong value is enough to set the whole file aside.
        QByteArray text;
    } cases[] = {
        {"cut short", whole.left(whole.size() / 2)},
        {"garbage after it", whole + "\x01\x02garbage"},
        {"empty", QByteArray()},
        {"an array", "[1, 2]"},
        {"a font name too long", "{\"SubtitleFontName\": \"" + QByteArray(4097, 'F') + "\"}"},
        {"a text too long in a list",
         "{\"DefaultLanguageIdentifiers\": {\"t\": \"array\", \"v\": [\"ko\", \"" + QByteArray(5000, 'k') + "\"]}}"},
        {"a key too long", "{\"" + QByteArray(5000, 'K') + "\": 1}"},
    };
    UserDefaults &defaults = UserDefaults::standard();
    // A registered default is not a user key, so userKeys can be empty while the lookup still
    // gives 7.
    defaults.registerDefaults({{"DamagedSettingsKey", 7}});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        TestSupport::writeFileBytes(dir.filePath("settings.json"), c.text);
        defaults.setStorageFolder(dir.path());
        EXPECT_TRUE(defaults.userKeys().isEmpty());
        EXPECT_EQ(defaults.integerForKey("DamagedSettingsKey"), 7);
        EXPECT_EQ(TestSupport::readFileBytes(dir.filePath("settings.json.damaged")), c.text);
        // The file is moved, not copied: the original name is free again for the next write.
        EXPECT_FALSE(QFile::exists(dir.filePath("settings.json")));
        // Taking the notice also clears it, which is why the second call returns an empty text.
        const QString notice = defaults.takeDamagedFileNotice();
        EXPECT_TRUE(notice.contains("settings.json.damaged")) << notice.toStdString();
        EXPECT_TRUE(defaults.takeDamagedFileNotice().isEmpty());

        // Later writes leave the kept file alone.
        ASSERT_TRUE(defaults.setObject(8, "DamagedSettingsKey"));
        EXPECT_EQ(TestSupport::readFileBytes(dir.filePath("settings.json.damaged")), c.text);
        // Only the new key is present, so nothing from the damaged text has slipped in. The 8
        // stays with this folder as well, since the next case expects 7 again.
        EXPECT_EQ(defaults.userKeys(), QStringList{"DamagedSettingsKey"});
    }
}

TEST(DamagedSettings, AFileTooLargeIsKeptAsideUnread)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.json");
    TestSupport::writeFileBytes(path, "{\"SubtitleFontName\": \"");
    // Sparse: the program would need seconds and gigabytes to read it.
    ASSERT_TRUE(QFile::resize(path, 100 * 1024 * 1024));
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setStorageFolder(dir.path());
    EXPECT_TRUE(defaults.userKeys().isEmpty());
    // Comparing the size is enough here, and it spares the test from loading 100 MiB itself.
    EXPECT_EQ(QFileInfo(dir.filePath("settings.json.damaged")).size(), 100 * 1024 * 1024);
    EXPECT_TRUE(defaults.takeDamagedFileNotice().contains("settings.json.damaged"));
}

// The counterpart of the 4097-character case above: 4096 is the longest font name accepted, so the
// limit is inclusive.
TEST(DamagedSettings, ValuesAtTheirLimitsAreKept)
{
    QTemporaryDir dir;
    TestSupport::writeFileBytes(dir.filePath("settings.json"),
                                "{\"SubtitleFontName\": \"" + QByteArray(4096, 'F') + "\"}");
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setStorageFolder(dir.path());
    EXPECT_EQ(defaults.stringForKey("SubtitleFontName").size(), 4096);
    EXPECT_TRUE(defaults.takeDamagedFileNotice().isEmpty());
}

// The plain .damaged name is already taken. The earlier file must survive, so the new one gets a
// suffix after a dash, and the notice has to name the file that was really written.
TEST(DamagedSettings, ASecondDamagedFileGetsATimeStamp)
{
    QTemporaryDir dir;
    TestSupport::writeFileBytes(dir.filePath("settings.json.damaged"), "first");
    TestSupport::writeFileBytes(dir.filePath("settings.json"), "{\"a\":");
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setStorageFolder(dir.path());
    EXPECT_EQ(TestSupport::readFileBytes(dir.filePath("settings.json.damaged")), "first");
    const QStringList kept = QDir(dir.path()).entryList({"settings.json.damaged-*"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(TestSupport::readFileBytes(dir.filePath(kept.first())), "{\"a\":");
    EXPECT_TRUE(defaults.takeDamagedFileNotice().contains(kept.first()));
}

TEST(DamagedSettings, AWholeFileIsReadAsItIs)
{
    QTemporaryDir dir;
    const QByteArray whole = savedSettings(dir.path());
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setStorageFolder(dir.path());
    EXPECT_TRUE(defaults.boolForKey("RememberLastPlay"));
    EXPECT_TRUE(defaults.takeDamagedFileNotice().isEmpty());
    // The listing must hold settings.json alone, so neither a kept copy nor a temporary file is
    // left behind by a good load.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"settings.json"});
    // Loading does not rewrite the file: the bytes match those read after saving.
    EXPECT_EQ(TestSupport::readFileBytes(defaults.filePath()), whole);
}
