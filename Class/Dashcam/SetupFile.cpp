/*
 * Reads the settings of setup.cfg from fixed byte offsets and writes edited ones back to the same
 * places. readSettingFile() fills a dictionary by field name, and SetupSettings::fromDictionary()
 * turns it into panel values. A save runs the other way: setupPatches() makes pairs of offset and
 * value, and writeSettingFile() lays them over the file's present bytes, so whatever no patch
 * covers is kept. kEditedFields drives both conversions, so a change to one of its rows affects
 * reading and saving alike.
 */
#include "Dashcam/SetupFile.h"

#include "Platform/FileSystemName.h"
#include "Platform/SafeFileWrite.h"
#include "Platform/SystemLog.h"

#include <QFile>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <limits>

namespace SetupFile {
namespace {

// The name takes bytes 0 to 31; the first integer field follows at 32.
constexpr qint64 kModelNameSize = 32;

// A 32-bit little-endian number, its offset counted from the start of the file. The highest offset
// in the table below is 496, so reading all fields takes at least 500 bytes.
struct IntegerField {
    const char *key;
    qint64 offset;
};

// The integer fields in the order they are read and logged.
constexpr IntegerField kIntegerFields[] = {
    {"VERSION_MAJOR", 32},     {"VERSION_MINOR_1", 36},  {"VERSION_MINOR_2", 40},
    {"LNG", 44},               {"USE_Event_Mode", 316},  {"Front_Camera_Qty", 320},
    {"Back_Camera_Qty", 324},  {"Motion_Sen", 340},      {"Impact_Sen_Drv", 344},
    {"Impact_Sen_Park", 348},  {"Speaker_On_Off", 276},  {"Speaker_Vol", 300},
    {"Mic", 268},              {"Mic_Vol", 304},         {"Use_OSD", 308},
    {"Speed_Type", 452},       {"Use_LED", 312},         {"Voltage", 280},
    {"Use_Dual_Channel", 332}, {"Viewer_Time_Apply", 472}, {"Time_Sec", 476},
    {"Time_Min", 480},         {"Time_Hour", 484},       {"Time_Day", 488},
    {"Time_Month", 492},       {"Time_Year", 496},       {"Brightness", 80},
    {"Color", 84},             {"Auto_Event_Ratio", 392}, {"Auto_Park_Ratio", 400},
    {"Is_DST", 352},           {"Time_Zone", 356},
};

// How a panel value is held in the file.
enum Encoding {
    Plain,
    OnOff,         // 1 when the value is not 0, else 0
    LevelWhenOn,   // the value itself, written only when not 0; read as 0 while switchKey is 0
    TimeZoneItem,  // the file holds 24 - value
};

// Ties a panel value to its place in the file. One member may have two rows: mB31Data feeds both
// the switch at 276 and the level at 300. The key must also stand in kIntegerFields, or the value
// is read as 0; switchKey is needed for LevelWhenOn alone.
struct EditedField {
    const char *key;
    qint64 offset;
    int32_t SetupSettings::*member;
    Encoding encoding;
    const char *switchKey = nullptr;
};

// The fields a save writes, in the order it writes them.
const EditedField kEditedFields[] = {
    {"USE_Event_Mode", 316, &SetupSettings::mB11Data, Plain},
    {"Front_Camera_Qty", 320, &SetupSettings::mB12Data, Plain},
    {"Back_Camera_Qty", 324, &SetupSettings::mB13Data, Plain},
    {"Motion_Sen", 340, &SetupSettings::mB21Data, Plain},
    {"Impact_Sen_Drv", 344, &SetupSettings::mB22Data, Plain},
    {"Impact_Sen_Park", 348, &SetupSettings::mB23Data, Plain},
    {"Speaker_On_Off", 276, &SetupSettings::mB31Data, OnOff},
    {"Speaker_Vol", 300, &SetupSettings::mB31Data, LevelWhenOn, "Speaker_On_Off"},
    {"Mic", 268, &SetupSettings::mB32Data, OnOff},
    {"Mic_Vol", 304, &SetupSettings::mB32Data, LevelWhenOn, "Mic"},
    {"Use_OSD", 308, &SetupSettings::mB33Data, Plain},
    {"Speed_Type", 452, &SetupSettings::mB41Data, Plain},
    {"Use_LED", 312, &SetupSettings::mB42Data, Plain},
    {"Voltage", 280, &SetupSettings::mB43Data, Plain},
    {"Use_Dual_Channel", 332, &SetupSettings::mB51Data, Plain},
    {"Viewer_Time_Apply", 472, &SetupSettings::mB52Data, Plain},
    {"LNG", 44, &SetupSettings::mB61Data, Plain},
    {"Brightness", 80, &SetupSettings::mSysBrightnessData, Plain},
    {"Color", 84, &SetupSettings::mSysColorData, Plain},
    {"Auto_Event_Ratio", 392, &SetupSettings::mSysEventPer, Plain},
    {"Auto_Park_Ratio", 400, &SetupSettings::mSysMotionPer, Plain},
    {"Time_Zone", 356, &SetupSettings::mSys31Data, TimeZoneItem},
    {"Is_DST", 352, &SetupSettings::mSys32Data, Plain},
};

ZError makeError(ErrorCode code, const QString &description)
{
    return ZError{kErrorDomain, code, description};
}

ZError beyondEnd(const char *key, qint64 offset, qint64 size)
{
    return makeError(TooShort, QStringLiteral("setup.cfg: field %1 at offset %2 lies beyond the end of the %3-byte file")
                                   .arg(QLatin1String(key)).arg(offset).arg(size));
}

void logInteger(const char *key, int32_t value)
{
    // The version's major and first minor number carry a blank before the colon.
    const bool spaced = qstrcmp(key, "VERSION_MAJOR") == 0 || qstrcmp(key, "VERSION_MINOR_1") == 0;
    zLog(spaced ? "%s : %d" : "%s: %d", key, value);
}

// A key that is missing gives 0, so a field that was never read looks like a stored 0.
int32_t intValue(const QVariantMap &dictionary, const char *key)
{
    return dictionary.value(QLatin1String(key)).toInt();
}

// 24 - value both ways between the file and the time-zone item, computed
// wide and clamped, so that any 32-bit value a file holds gives one too.
int32_t flippedTimeZone(int32_t value)
{
    // A stored 9 becomes 15 for the panel, and 15 becomes 9 again on saving. The lowest 32-bit
    // value would give 2,147,483,672 and is held at 2,147,483,647; a value clamped like this does
    // not turn back into the one it came from.
    constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t highest = std::numeric_limits<int32_t>::max();
    return int32_t(std::clamp<int64_t>(24 - int64_t(value), lowest, highest));
}

}

// Stops at the first field that does not fit and leaves the fields read before it in the
// dictionary, so the contents are complete only when this returns true. `error` may be null.
bool getSettingDataWithFile(const QByteArray &data, QVariantMap &dictionary, ZError *error)
{
    dictionary.clear();
    auto fail = [&](const ZError &failure) {
        zLog("ex: %s", qUtf8Printable(failure.description));
        if (error)
            *error = failure;
        return false;
    };

    // Must come before first(), which requires that many bytes to be present.
    if (data.size() < kModelNameSize)
        return fail(beyondEnd("MODEL_NM", 0, data.size()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString model = utf8(data.first(kModelNameSize));
    // A name that is not valid UTF-8 is left out without failing the read; the integer fields do
    // not depend on it. A valid one is stored at its full 32 bytes, padding included.
    if (!utf8.hasError()) {
        zLog("MODEL_NM: %s", qUtf8Printable(model));
        dictionary.insert(QStringLiteral("MODEL_NM"), model);
    }

    for (const IntegerField &field : kIntegerFields) {
        if (field.offset + 4 > data.size())
            return fail(beyondEnd(field.key, field.offset, data.size()));
        const int32_t value = qFromLittleEndian<qint32>(data.constData() + field.offset);
        logInteger(field.key, value);
        dictionary.insert(QLatin1String(field.key), value);
    }
    zLog("DIC Cnt: %d", int(dictionary.size()));
    return true;
}

std::optional<ZError> readSettingFile(const QString &path, QVariantMap &dictionary)
{
    dictionary.clear();
    SafeFileWrite::removeStaleTemporaryFiles(path);
    QFile file;
    if (QString reason; !FileSystemName::openExisting(file, path, &reason))
        return makeError(NotReadable, QStringLiteral("setup.cfg: cannot open %1: %2").arg(path, reason));
    const QByteArray data = file.readAll();
    // The comparison of sizes catches a read that came up short without reporting an error.
    if (file.error() != QFileDevice::NoError || data.size() != file.size())
        return makeError(NotReadable, QStringLiteral("setup.cfg: cannot read %1: %2").arg(path, file.errorString()));
    ZError error;
    if (!getSettingDataWithFile(data, dictionary, &error))
        return error;
    return std::nullopt;
}

SetupSettings SetupSettings::fromDictionary(const QVariantMap &dictionary)
{
    SetupSettings settings;
    for (const EditedField &field : kEditedFields) {
        const int32_t stored = intValue(dictionary, field.key);
        switch (field.encoding) {
        case Plain:
            settings.*field.member = stored;
            break;
        // Nothing to set here: the LevelWhenOn row of the same member supplies the value. With
        // Speaker_On_Off 0 and Speaker_Vol 7, mB31Data becomes 0; with the switch at 1 it becomes
        // 7.
        case OnOff:
            break;
        case LevelWhenOn:
            settings.*field.member = intValue(dictionary, field.switchKey) != 0 ? stored : 0;
            break;
        case TimeZoneItem:
            settings.*field.member = flippedTimeZone(stored);
            break;
        }
    }
    return settings;
}

// Values are taken over without a range check. The order of the patches is that of kEditedFields,
// less the levels that are 0.
std::vector<SetupPatch> setupPatches(const SetupSettings &settings)
{
    std::vector<SetupPatch> patches;
    for (const EditedField &field : kEditedFields) {
        const int32_t value = settings.*field.member;
        switch (field.encoding) {
        case Plain:
            patches.push_back({field.offset, value});
            break;
        case OnOff:
            // One panel value gives two patches: an mB31Data of 5 writes 1 at 276 and 5 at 300,
            // while 0 writes just the 0 at 276.
            patches.push_back({field.offset, value != 0 ? 1 : 0});
            break;
        case LevelWhenOn:
            // A volume of 0 only switches it off and keeps the stored level.
            if (value != 0)
                patches.push_back({field.offset, value});
            break;
        case TimeZoneItem:
            patches.push_back({field.offset, flippedTimeZone(value)});
            break;
        }
    }
    return patches;
}

// The patches are applied to a copy in memory, and the file is replaced only after all of them
// fit. An error before that point leaves the contents on disk as they were; the ReadWrite open
// merely tests that writing is possible.
std::optional<ZError> writeSettingFile(const QString &path, const std::vector<SetupPatch> &patches)
{
    // The file must exist and be writable: a save never creates it, and a
    // file the user marked read-only stays as it is.
    QFile original;
    if (QString reason; !FileSystemName::openExisting(original, path, &reason, QIODevice::ReadWrite))
        return makeError(NotWritable, QStringLiteral("setup.cfg: cannot open %1 for writing: %2").arg(path, reason));
    // Opening for writing can succeed in spite of the permission bits, for example for the
    // superuser, so the owner's write bit is checked separately.
    if (!(original.permissions() & QFileDevice::WriteOwner))
        return makeError(NotWritable, QStringLiteral("setup.cfg: %1 is read-only").arg(path));
    QByteArray data = original.readAll();
    if (original.error() != QFileDevice::NoError || data.size() != original.size())
        return makeError(NotReadable, QStringLiteral("setup.cfg: cannot read %1: %2").arg(path, original.errorString()));
    original.close();
    if (data.size() < kMinimumSize)
        return makeError(TooShort, QStringLiteral("setup.cfg: file is %1 bytes, expected at least %2").arg(data.size()).arg(kMinimumSize));

    // The patches come from the caller, so each offset is checked against the file actually read.
    // The last one that fits is the size less 4; where two patches overlap, the later one wins.
    for (const SetupPatch &patch : patches) {
        if (patch.offset < 0 || patch.offset + 4 > data.size())
            return makeError(TooShort, QStringLiteral("setup.cfg: a patch at offset %1 lies beyond the end of the %2-byte file")
                                           .arg(patch.offset).arg(data.size()));
        qToLittleEndian<qint32>(patch.value, data.data() + patch.offset);
    }

    SafeFileWrite::removeStaleTemporaryFiles(path);
    // Says that the file was opened, read and patched in memory; the replacement below may still
    // fail.
    zLog("File Open Success.");
    if (const std::optional<QString> failure = SafeFileWrite::replaceFileContents(path, data))
        return makeError(NotWritable, QStringLiteral("setup.cfg: ") + *failure);
    return std::nullopt;
}

}
