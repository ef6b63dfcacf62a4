#pragma once
// The recorder's settings file setup.cfg: a 32-byte model name followed by
// signed 32-bit little-endian integers at fixed offsets, at least 500 bytes.
// Reading fills a dictionary keyed by field name; saving patches only the
// fields the recorder-settings panel edits and leaves every other byte and
// the length as they were.
#include "Platform/ZError.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <cstdint>
#include <optional>
#include <vector>

namespace SetupFile {

inline constexpr qint64 kMinimumSize = 500;
inline const QString kErrorDomain = QStringLiteral("SetupFile");
enum ErrorCode { NotReadable = 1, TooShort = 2, NotWritable = 3 };

// Fills the dictionary from the file's bytes: "MODEL_NM" as text (absent when
// the 32 bytes are not UTF-8), every other key as a 32-bit integer. False when
// the data ends before a field; the dictionary then holds the fields read
// before it, and *error (when given) says which field.
bool getSettingDataWithFile(const QByteArray &data, QVariantMap &dictionary, ZError *error = nullptr);

// Reads the file at path into the dictionary. NotReadable when it cannot be
// read whole, TooShort when a field lies beyond its end. Reading and saving
// first remove our temporary files beside it that a killed save left.
std::optional<ZError> readSettingFile(const QString &path, QVariantMap &dictionary);

// The values the recorder-settings panel edits, named as its fields; the
// member initialisers are the recorder's factory values.
struct SetupSettings {
    int32_t mB11Data = 0;   // USE_Event_Mode
    int32_t mB12Data = 2;   // Front_Camera_Qty
    int32_t mB13Data = 2;   // Back_Camera_Qty
    int32_t mB21Data = 3;   // Motion_Sen
    int32_t mB22Data = 3;   // Impact_Sen_Drv
    int32_t mB23Data = 3;   // Impact_Sen_Park
    int32_t mB31Data = 2;   // speaker volume, 0 off
    int32_t mB32Data = 2;   // microphone volume, 0 off
    int32_t mB33Data = 1;   // Use_OSD
    int32_t mB41Data = 0;   // Speed_Type
    int32_t mB42Data = 0;   // Use_LED
    int32_t mB43Data = 5;   // Voltage
    int32_t mB51Data = 1;   // Use_Dual_Channel
    int32_t mB52Data = 0;   // Viewer_Time_Apply
    int32_t mB61Data = 1;   // LNG
    int32_t mSysBrightnessData = 50;
    int32_t mSysColorData = 50;
    int32_t mSysMotionPer = 20;  // Auto_Park_Ratio
    int32_t mSysEventPer = 30;   // Auto_Event_Ratio
    int32_t mSys31Data = 6;      // time-zone item; the file holds 24 - item, clamped to 32 bits
    int32_t mSys32Data = 0;      // Is_DST

    // The panel's values for a dictionary read from the file; a missing key
    // reads as 0. A volume is its stored level while its on/off field is set.
    static SetupSettings fromDictionary(const QVariantMap &dictionary);
};

struct SetupPatch {
    qint64 offset;
    int32_t value;
};

// The fields a save writes, in the order it writes them: 21, plus one for
// each volume that is not off.
std::vector<SetupPatch> setupPatches(const SetupSettings &settings);

// Writes the patches into the existing file at path. The patched bytes go to
// a new file in the same folder that replaces the original only once it is
// complete and flushed (every write checked), so a failure, a full card
// included, leaves the original as it was, byte for byte. Answers
// the error (NotWritable, NotReadable, TooShort) or nothing on success.
std::optional<ZError> writeSettingFile(const QString &path, const std::vector<SetupPatch> &patches);

}
