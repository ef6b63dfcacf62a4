#pragma once
// The registry of every setting: the registered defaults (kept in memory,
// never written), the migration of keys of older versions, and the binding
// that names, per codec identifier, the movie engine that opens a movie first.
#include <QString>
#include <QVariantMap>

#include <set>

class UserDefaults;

namespace ZSettings {

// Engine numbers of the codec binding.
enum Decoder { DecoderSystemPlayer = 0, DecoderFFmpeg = 1 };

// Text-encoding numbers used by the registry (the subtitle encoding numbers).
constexpr int EncodingMacKorean = 3;
constexpr int EncodingDOSKorean = 1058;
constexpr int EncodingISOLatin1 = 0x0201;
constexpr int EncodingASCII = 0x0600;
constexpr int EncodingUTF8 = 0x08000100;

// The 72 registered keys and their defaults. The bold system font's name is
// given by the caller, since naming fonts needs the GUI library.
QVariantMap zelvikDefaults(const QString &boldSystemFontName);
void registerZelvikDefaults(const QString &boldSystemFontName);

// The built-in binding table: decimal codec identifiers to engine numbers.
QVariantMap defaultCodecBinding();
int defaultDecoderForCodecId(int codecId);
// A negative identifier binds every identifier of the table.
void setDefaultDecoder(int decoder, int forCodecId);
void setDefaultDecoder(int decoder, const std::set<int> &forCodecIdSet);

// Removes the keys of older versions that are present and carries their
// meaning over to the current keys.
void checkLegacyPreferences(UserDefaults &defaults);

// The system's text encoding: Mac Korean for a Korean user (the encoding such
// a system reports), else the locale's character set.
int systemTextEncoding();
// The registered subtitle encoding for a system encoding.
int subtitleEncodingForSystemEncoding(int systemEncoding);

}
