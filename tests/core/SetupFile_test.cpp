/*
 * Checks how a recorder's setup file is read and patched. The bytes become a dictionary, the
 * dictionary becomes SetupSettings, and the settings become a list of offset and value patches
 * that is written back into the existing file. Fields are little-endian 32-bit integers at fixed
 * offsets behind a 32-byte model name. The helpers access the raw bytes themselves, so the
 * expectations do not rest on the code under test. A save must keep the file's length and the
 * bytes outside its patches, and a failed save must change nothing.
 */
#include "Dashcam/SetupFile.h"

#include "Platform/SystemLog.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <set>

namespace {

// Uses EXPECT because ASSERT needs a function returning void. If opening fails, the result is an
// empty array and the caller's comparison fails as well.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Opening with WriteOnly truncates, so a shorter array really makes the file shorter. The file is
// closed on return, before the caller goes on to read it.
void writeAll(const QString &path, const QByteArray &data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(data), data.size());
}

// The offset is not checked: the four bytes from it on must lie inside the array.
int32_t intAt(const QByteArray &data, qint64 offset)
{
    return qFromLittleEndian<qint32>(data.constData() + offset);
}

// The non-const data() detaches the array first, so other copies sharing its bytes stay as they
// are.
void setInt(QByteArray &data, qint64 offset, int32_t value)
{
    qToLittleEndian<qint32>(value, data.data() + offset);
}

// Collects log lines while it is in scope. The sink holds a pointer to this object, so the
// destructor has to remove it, and the object must not be copied or outlive a second capture.
struct LogCapture {
    QStringList lines;
    LogCapture() { setLogSink([this](const QString &line) { lines << line; }); }
    ~LogCapture() { setLogSink({}); }
};

}

TEST(SetupFile, ZeroFileReadsAllKeysAsZero)
{
    LogCapture log;
    QVariantMap dictionary;
    // 500 bytes is the smallest complete size: the last field starts at 496 and takes four. The 33
    // keys are the name and 32 integers.
    ASSERT_TRUE(SetupFile::getSettingDataWithFile(QByteArray(500, '\0'), dictionary));
    EXPECT_EQ(dictionary.size(), 33);
    // The name keeps its full 32 characters and is not cut at the first zero.
    EXPECT_EQ(dictionary.value("MODEL_NM").toString(), QString(32, QChar(0)));
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        if (it.key() != "MODEL_NM") {
            EXPECT_EQ(it.value().toInt(), 0) << qPrintable(it.key());
        }
    }
    // Whole lines are matched, so the uneven spacing before the colons matters.
    EXPECT_TRUE(log.lines.contains("VERSION_MAJOR : 0"));
    EXPECT_TRUE(log.lines.contains("VERSION_MINOR_2: 0"));
    EXPECT_TRUE(log.lines.contains("Time_Zone: 0"));
    EXPECT_EQ(log.lines.last(), "DIC Cnt: 33");
}

TEST(SetupFile, FieldsAreReadAtTheirOffsets)
{
    QByteArray data(500, '\0');
    // Replaces six bytes with six; a different length would shift the fields behind it.
    data.replace(0, 6, "ZX-900");
    setInt(data, 32, 2);
    setInt(data, 356, 18);
    setInt(data, 496, 2026);
    // The field at 276 is the speaker switch and the one at 300 its volume.
    setInt(data, 276, 0);
    setInt(data, 300, 3);
    QVariantMap dictionary;
    ASSERT_TRUE(SetupFile::getSettingDataWithFile(data, dictionary));
    // The zeros that pad the name are still in the string, so only its beginning is compared.
    EXPECT_TRUE(dictionary.value("MODEL_NM").toString().startsWith("ZX-900"));
    EXPECT_EQ(dictionary.value("VERSION_MAJOR").toInt(), 2);
    EXPECT_EQ(dictionary.value("Time_Zone").toInt(), 18);
    EXPECT_EQ(dictionary.value("Time_Year").toInt(), 2026);

    const SetupFile::SetupSettings settings = SetupFile::SetupSettings::fromDictionary(dictionary);
    EXPECT_EQ(settings.mB31Data, 0);  // speaker off hides the stored volume
    // The item counts down from 24: a stored 18 gives 24 - 18 = 6.
    EXPECT_EQ(settings.mSys31Data, 6);
}

TEST(SetupFile, NonUtf8ModelNameIsLeftOut)
{
    QByteArray data(500, '\0');
    // The byte 0xff cannot occur in UTF-8. The name is dropped, but reading goes on with the
    // integers and succeeds.
    data[0] = char(0xff);
    QVariantMap dictionary;
    ASSERT_TRUE(SetupFile::getSettingDataWithFile(data, dictionary));
    EXPECT_FALSE(dictionary.contains("MODEL_NM"));
    EXPECT_EQ(dictionary.size(), 32);
}

TEST(SetupFile, ShortDataStopsAtTheFirstFieldBeyondTheEnd)
{
    // At 40 bytes the name and the integers at 32 and 36 fit, which makes three keys. At 499 the
    // name and 25 integers fit, and Time_Year would need bytes 496 to 499.
    struct Case {
        int size;
        int keysBefore;
        const char *failingKey;
    };
    // Reading order: the model name, then 32 integers; Time_Year (496) is the
    // 26th integer and the first one a 499-byte file cannot hold.
    const Case cases[] = {{0, 0, "MODEL_NM"}, {31, 0, "MODEL_NM"}, {40, 3, "VERSION_MINOR_2"}, {499, 26, "Time_Year"}};
    for (const Case &c : cases) {
        LogCapture log;
        // The stale entry must vanish even when the read fails, while the fields read before the
        // failure stay in the dictionary.
        QVariantMap dictionary{{"Stale", 1}};
        ZError error;
        EXPECT_FALSE(SetupFile::getSettingDataWithFile(QByteArray(c.size, '\0'), dictionary, &error)) << c.size;
        EXPECT_EQ(dictionary.size(), c.keysBefore) << c.size;
        EXPECT_TRUE(error.is(SetupFile::kErrorDomain, SetupFile::TooShort));
        EXPECT_TRUE(error.description.contains(c.failingKey)) << qPrintable(error.description);
        EXPECT_TRUE(log.lines.last().startsWith("ex: ")) << c.size;
    }
}

TEST(SetupFile, ReadingAMissingFileIsAnError)
{
    QTemporaryDir dir;
    QVariantMap dictionary;
    // The result holds an error on failure and is empty on success, so a true value here means
    // that it failed.
    const auto error = SetupFile::readSettingFile(dir.filePath("setup.cfg"), dictionary);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->is(SetupFile::kErrorDomain, SetupFile::NotReadable));
}

TEST(SetupFile, PatchOrderAndVolumes)
{
    // Default-constructed settings are the factory settings.
    SetupFile::SetupSettings settings;
    std::vector<qint64> offsets;
    for (const auto &patch : SetupFile::setupPatches(settings))
        offsets.push_back(patch.offset);
    // The order is part of the expectation, and the volume at 300 directly follows its switch at
    // 276.
    const std::vector<qint64> expected = {316, 320, 324, 340, 344, 348, 276, 300, 268, 304, 308, 452,
                                          312, 280, 332, 472, 44, 80, 84, 392, 400, 356, 352};
    EXPECT_EQ(offsets, expected);

    // With the speaker off, 276 gets 0 and the patch for 300 is left out, so the file keeps its
    // old volume and 22 of 23 patches remain. A volume of 2 on the other control writes 1 to its
    // switch at 268 and 2 to 304.
    settings.mB31Data = 0;
    settings.mB32Data = 2;
    const auto patches = SetupFile::setupPatches(settings);
    EXPECT_EQ(patches.size(), 22u);
    std::map<qint64, int32_t> values;
    for (const auto &patch : patches)
        values[patch.offset] = patch.value;
    // Must use count: indexing the map with 300 would insert the key.
    EXPECT_FALSE(values.count(300));
    EXPECT_EQ(values[276], 0);
    EXPECT_EQ(values[268], 1);
    EXPECT_EQ(values[304], 2);
}

TEST(SetupFile, FactorySaveChangesOnlyTheEditedFields)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("setup.cfg");
    // 600 bytes reach beyond the last field, so the test also covers the tail that the layout does
    // not describe.
    writeAll(path, QByteArray(600, '\0'));
    const SetupFile::SetupSettings factory;
    ASSERT_FALSE(SetupFile::writeSettingFile(path, SetupFile::setupPatches(factory)));

    const QByteArray after = readAll(path);
    ASSERT_EQ(after.size(), 600);
    std::set<qint64> patched;
    for (const auto &patch : SetupFile::setupPatches(factory)) {
        patched.insert(patch.offset);
        EXPECT_EQ(intAt(after, patch.offset), patch.value) << patch.offset;
    }
    // 23 different offsets for 23 patches, so no field is written twice.
    EXPECT_EQ(patched.size(), 23u);
    EXPECT_EQ(intAt(after, 356), 18);
    for (qint64 i = 0; i < after.size(); ++i) {
        // Rounds down to the start of the field, so byte 359 belongs to 356. This relies on the
        // patched offsets being multiples of four.
        if (!patched.count(i - i % 4)) {
            EXPECT_EQ(after[i], '\0') << "byte " << i;
        }
    }
    EXPECT_EQ(dir.path(), QFileInfo(path).absolutePath());
    // The save must not leave a temporary or backup file beside the original.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"setup.cfg"});
}

TEST(SetupFile, RoundTripLeavesTheFileByteIdentical)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("setup.cfg");
    QByteArray data(512, '\0');
    // Neighbouring bytes differ, starting 11, 48, 85, so a field written to the wrong place or in
    // the wrong byte order shows up.
    for (int i = 0; i < data.size(); ++i)
        data[i] = char((i * 37 + 11) & 0xff);
    // On/off fields hold 0 or 1 in a file the recorder wrote.
    setInt(data, 276, 1);
    // With this switch off, the pattern bytes of its volume at 304 have to survive the save.
    setInt(data, 268, 0);
    writeAll(path, data);

    QVariantMap dictionary;
    ASSERT_FALSE(SetupFile::readSettingFile(path, dictionary));
    const auto settings = SetupFile::SetupSettings::fromDictionary(dictionary);
    ASSERT_FALSE(SetupFile::writeSettingFile(path, SetupFile::setupPatches(settings)));
    EXPECT_EQ(readAll(path), data);
}

TEST(SetupFile, FailedSaveLeavesTheOriginal)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("setup.cfg");
    const auto patches = SetupFile::setupPatches({});

    // Vanished: nothing is created.
    auto error = SetupFile::writeSettingFile(path, patches);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->is(SetupFile::kErrorDomain, SetupFile::NotWritable));
    EXPECT_FALSE(QFile::exists(path));

    // Read-only: untouched.
    const QByteArray original(600, '\x5a');
    writeAll(path, original);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    error = SetupFile::writeSettingFile(path, patches);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->is(SetupFile::kErrorDomain, SetupFile::NotWritable));
    EXPECT_EQ(readAll(path), original);

    // Shorter than the layout: the length is never changed.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Some patches, such as 276, would fit into 300 bytes while 316 does not. The size therefore
    // has to be checked before the first write for the content to stay whole.
    writeAll(path, QByteArray(300, '\x5a'));
    error = SetupFile::writeSettingFile(path, patches);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->is(SetupFile::kErrorDomain, SetupFile::TooShort));
    EXPECT_EQ(readAll(path), QByteArray(300, '\x5a'));
}

TEST(SetupFile, TimeZoneValuesAtTheEndsOfTheRangeAreClamped)
{
    // 24 - value, both ways, for every 32-bit value: the ends clamp instead
    // of overflowing.
    constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int32_t highest = std::numeric_limits<int32_t>::max();
    // For the lowest value, 24 - value is 2147483672, past the maximum of 2147483647, so it
    // clamps. Lowest + 24 gives 2147483648, just one too many. The highest value gives
    // -2147483623, which fits.
    const std::pair<int32_t, int32_t> cases[] = {
        {18, 6}, {lowest, highest}, {lowest + 24, highest}, {highest, 24 - highest}, {-highest, highest}};
    for (const auto &[stored, item] : cases) {
        const auto settings = SetupFile::SetupSettings::fromDictionary({{"Time_Zone", stored}});
        EXPECT_EQ(settings.mSys31Data, item) << stored;
    }
    SetupFile::SetupSettings settings;
    // The same ends in the writing direction, from the item to the stored field.
    for (const auto &[item, written] : {std::pair{lowest, highest}, std::pair{highest, 24 - highest}}) {
        settings.mSys31Data = item;
        // Neither expected value is 0, so a missing patch for 356 fails the test.
        int32_t timeZone = 0;
        for (const auto &patch : SetupFile::setupPatches(settings))
            if (patch.offset == 356)
                timeZone = patch.value;
        EXPECT_EQ(timeZone, written) << item;
    }
}
