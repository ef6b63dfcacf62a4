// The recording kinds and the settings file of a generated card folder.
#include "Dashcam/RecordingKind.h"
#include "Dashcam/SetupFile.h"
#include "support/GeneratedCard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

// The card of the recording reader's tests (GeneratedCard.h).
QString card()
{
    return TestSupport::shortCard.path();
}

}

TEST(RecordingCard, EveryRecordingHasItsKind)
{
    ASSERT_FALSE(card().isEmpty());
    // The generated card holds two recordings of each kind, so hiding P below leaves 4 of the 6
    // rows.
    const QStringList names = QDir(card()).entryList({"*.avi"}, QDir::Files, QDir::Name);
    std::map<QString, int> kinds;
    for (const QString &name : names)
        ++kinds[getFileTypeWithFileName(name)];
    EXPECT_EQ(kinds, (std::map<QString, int>{{"E", 2}, {"N", 2}, {"P", 2}}));

    RecordingKindFilter filter;
    filter.mIsFileTypeP = false;
    EXPECT_EQ(displayPlaylistRows(names, filter).size(), 4u);
}

TEST(RecordingCard, SettingsFileReadsAndSavesUnchanged)
{
    ASSERT_FALSE(card().isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath("setup.cfg");
    // The card is shared with other tests, so the settings are changed on a copy only. QFile::copy
    // takes over the permissions of its source, and the next line makes the copy writable whatever
    // they were.
    ASSERT_TRUE(QFile::copy(card() + "/setup.cfg", path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile original(path);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();

    QVariantMap dictionary;
    // The settings functions return something that tests true on failure, hence the ASSERT_FALSE
    // for success.
    ASSERT_FALSE(SetupFile::readSettingFile(path, dictionary));
    EXPECT_EQ(dictionary.size(), 33);
    const auto settings = SetupFile::SetupSettings::fromDictionary(dictionary);
    // Goes through the typed settings and back into patches. Equal bytes afterwards show that no
    // setting is lost or written in another form on the way.
    ASSERT_FALSE(SetupFile::writeSettingFile(path, SetupFile::setupPatches(settings)));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), before);
}
