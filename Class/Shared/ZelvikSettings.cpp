/*
 * Builds the table of default settings, picks the engine for a codec identifier and moves values
 * from legacy keys to current ones. registerZelvikDefaults hands the table to UserDefaults; the
 * codec functions then read or rewrite one dictionary kept there under DefaultCodecBinding. No
 * state is held here, so each lookup reads the binding afresh. The default subtitle encoding is
 * worked out from the system locale at the moment the table is built.
 */
#include "ZelvikSettings.h"

#include "Platform/Localization.h"
#include "Platform/UserDefaults.h"
#include "ZelvikDefaults.h"
#include "ZelvikSettingsKeys.h"

#include <QColor>
#include <QDateTime>
#include <QLocale>

#include <langinfo.h>
#include <optional>

namespace ZSettings {

namespace {

// Binding keys are decimal text because a QVariantMap takes only string keys: codec 130 is stored
// under "130". Lookups and writes must both go through here to meet on the same key.
QString codecKey(int codecId)
{
    return QString::number(codecId);
}

// The localized value of a key whose untranslated value is "".
QString localizedOrEmpty(const char *key)
{
    const QString value = ZLocalized(key);
    // Getting the key itself back is taken to mean that there is no translation, so the key's text
    // never ends up as a setting value.
    return value == QLatin1String(key) ? QString() : value;
}

}

QVariantMap zelvikDefaults(const QString &boldSystemFontName)
{
    // Colors enter the table as archived bytes rather than as QColor, so code reading a color
    // setting has to unarchive it.
    const QByteArray white = ZDefaults::archivedColor(QColor::fromRgbF(1, 1, 1, 1));
    const QByteArray black = ZDefaults::archivedColor(QColor::fromRgbF(0, 0, 0, 1));
    return {
        {ZKey::PreferencePane, QString()},
        {ZKey::ControlTab, QString()},
        {ZKey::ViewDuration, false},
        {ZKey::OpeningView, 2},
        {ZKey::AutodetectMovieSeries, false},
        {ZKey::AutoPlayOnFullScreen, false},
        {ZKey::AlwaysOnTop, false},
        {ZKey::AlwaysOnTopOnPlaying, false},
        {ZKey::DeactivateScreenSaver, false},
        {ZKey::QuitWhenWindowClose, true},
        {ZKey::RememberLastPlay, false},
        {ZKey::SupportAppleRemote, false},
        {ZKey::FullNavUse, false},
        {ZKey::FullNavShowiTunesMovies, false},
        {ZKey::FullNavShowiTunesPodcasts, false},
        {ZKey::FullNavShowiTunesTVShows, false},
        {ZKey::FullNavOnStartup, false},
        {ZKey::SeekInterval0, 5.0},
        {ZKey::SeekInterval1, 60.0},
        {ZKey::SeekInterval2, 300.0},
        {ZKey::FullScreenEffect, 2},
        {ZKey::FullScreenFillForWideMovie, 0},
        {ZKey::FullScreenFillForStdMovie, 0},
        {ZKey::FullScreenUnderScan, 0.0},
        {ZKey::FullScreenBlackScreens, false},
        {ZKey::Volume, 1.0},
        {ZKey::AutodetectDigitalAudioOut, true},
        {ZKey::UpdateSystemVolume, false},
        {ZKey::SubtitleEnable, true},
        {ZKey::PrefsSubtitleTab, QString()},
        {ZKey::SubtitleEncoding, subtitleEncodingForSystemEncoding(systemTextEncoding())},
        {ZKey::SubtitleFontName, boldSystemFontName},
        {ZKey::SubtitleFontSize, 24.0},
        {ZKey::SubtitleAutoFontSize, false},
        {ZKey::SubtitleAutoFontSizeChars, 26},
        {ZKey::SubtitleTextColor, white},
        {ZKey::SubtitleStrokeColor, black},
        {ZKey::SubtitleStrokeWidth, 4.0},
        {ZKey::SubtitleShadowColor, black},
        {ZKey::SubtitleShadowBlur, 2.0},
        {ZKey::SubtitleShadowOffset, 1.0},
        {ZKey::SubtitleShadowDarkness, 5},
        {ZKey::SubtitleVPosition, 4},
        {ZKey::SubtitleHMargin, 1.0},
        {ZKey::SubtitleVMargin, 1.0},
        {ZKey::SubtitleLineSpacing, 0.0},
        {ZKey::LetterBoxHeight, 100},
        {ZKey::SubtitleScreenMargin, 0.0},
        {ZKey::PrefsAdvancedTab, QString()},
        {ZKey::UpdateCheckInterval, 2},
        {ZKey::LastUpdateCheckTime, QDateTime::fromSecsSinceEpoch(0, Qt::UTC)},
        {ZKey::DefaultCodecBinding, defaultCodecBinding()},
        {ZKey::ActivateOnDragging, true},
        {ZKey::AutoShowDock, true},
        {ZKey::UsePlayPanel, true},
        {ZKey::FloatingPlaylist, false},
        {ZKey::GotoBegginingWhenReopenMovie, false},
        {ZKey::GotoBegginingWhenOpenSubtitle, false},
        {ZKey::MovieResizeCenter, 0},
        {ZKey::WindowResizeMode, 2},
        {ZKey::ViewDragAction, 0},
        {ZKey::CaptureFormat, 2},
        {ZKey::IncludeLetterBoxOnCapture, true},
        {ZKey::UseFastDecoding, false},
        {ZKey::VideoQueueCapacity, 8},
        {ZKey::UseQuickTimeSubtitles, false},
        {ZKey::AutoLoadMKVEmbeddedSubtitles, true},
        {ZKey::SubtitleReplaceNLWithBR, false},
        {ZKey::DefaultLanguageIdentifiers, localizedOrEmpty("DefaultSubtitleLanguageIdentifiers")},
        {ZKey::AutoLetterBoxHeightMaxLines, 2},
        {ZKey::FullNavPath, QStringLiteral("~/Movies")},
        {ZKey::ShowActualPathForLink, false},
    };
}

// Has to run before code relies on a default; the font name is fixed at that moment.
void registerZelvikDefaults(const QString &boldSystemFontName)
{
    UserDefaults::standard().registerDefaults(zelvikDefaults(boldSystemFontName));
}

QVariantMap defaultCodecBinding()
{
    QVariantMap binding;
    // These identifiers stay with the system player; the lists below do not overlap with them, so
    // the order of insertion does not matter.
    for (int codecId : {1, 10, 130, 301, 600, 610})
        binding.insert(codecKey(codecId), int(DecoderSystemPlayer));
    // Identifier 0 doubles as the fallback entry: defaultDecoderForCodecId uses its engine for
    // identifiers the table does not list.
    std::vector<int> ffmpegIds{0, 140, 141, 142, 143, 144, 150, 160, 170, 180, 181, 200, 300, 302, 400,
                               500, 510, 520, 530, 700, 710, 720, 730, 800, 810, 820, 830};
    for (int codecId = 100; codecId <= 108; ++codecId)
        ffmpegIds.push_back(codecId);
    // Steps of ten: 9000, 9010 and so on up to and including 9070.
    for (int codecId = 9000; codecId <= 9070; codecId += 10)
        ffmpegIds.push_back(codecId);
    for (int codecId : ffmpegIds)
        binding.insert(codecKey(codecId), int(DecoderFFmpeg));
    return binding;
}

// Looks for the identifier's own entry, then for entry "0", then settles on the system player.
// With the built-in table, 301 gives 0 (system player), 105 gives 1 (FFmpeg), and an unlisted 999
// gives 1 through entry "0".
int defaultDecoderForCodecId(int codecId)
{
    const QVariantMap binding = UserDefaults::standard().dictionaryForKey(ZKey::DefaultCodecBinding);
    auto entry = binding.find(codecKey(codecId));
    if (entry == binding.end())
        entry = binding.find(codecKey(0));
    return entry == binding.end() ? int(DecoderSystemPlayer) : entry.value().toInt();
}

void setDefaultDecoder(int decoder, int forCodecId)
{
    UserDefaults &defaults = UserDefaults::standard();
    QVariantMap binding = defaults.dictionaryForKey(ZKey::DefaultCodecBinding);
    // Only entries already in the table are rebound, entry "0" included, so unlisted identifiers
    // follow the new engine too. No key is added, and an empty table stays empty.
    if (forCodecId < 0) {
        for (QVariant &value : binding)
            value = decoder;
    } else {
        binding.insert(codecKey(forCodecId), decoder);
    }
    defaults.setObject(binding, ZKey::DefaultCodecBinding);
}

// Binds several identifiers with a single write of the dictionary. Negative numbers have no
// special meaning here, and an empty set writes the table back unchanged.
void setDefaultDecoder(int decoder, const std::set<int> &forCodecIdSet)
{
    UserDefaults &defaults = UserDefaults::standard();
    QVariantMap binding = defaults.dictionaryForKey(ZKey::DefaultCodecBinding);
    for (int codecId : forCodecIdSet)
        binding.insert(codecKey(codecId), decoder);
    defaults.setObject(binding, ZKey::DefaultCodecBinding);
}

// The steps run in a fixed order, and a later one may overwrite an earlier one: with
// AutoFullScreen 1 and OpeningResize 0 both stored, OpeningView becomes 5 and then 0. Since the
// old keys are removed, a second run finds nothing to migrate.
void checkLegacyPreferences(UserDefaults &defaults)
{
    // Each old key present is removed whatever its value, then migrated.
    auto take = [&defaults](const char *key) -> std::optional<qint64> {
        if (!defaults.hasUserValue(key))
            return std::nullopt;
        // The value has to be read before the key is removed.
        const qint64 value = defaults.integerForKey(key);
        defaults.removeObjectForKey(key);
        return value;
    };
    if (auto value = take(ZKey::LegacyAutoFullScreen); value && *value)
        defaults.setObject(5, ZKey::OpeningView);
    if (auto value = take(ZKey::LegacyBlackoutSecondaryScreen); value && *value)
        defaults.setObject(true, ZKey::FullScreenBlackScreens);
    if (auto value = take(ZKey::LegacySubtitlePosition)) {
        // One old number splits into two settings: -1 gives position 3 with height 0, while 2
        // gives position 4 with height 2. Numbers outside -1 to 3 are dropped and both settings
        // stay as they were.
        if (*value == -1) {
            defaults.setObject(3, ZKey::SubtitleVPosition);
            defaults.setObject(0, ZKey::LetterBoxHeight);
        } else if (*value >= 0 && *value <= 3) {
            defaults.setObject(4, ZKey::SubtitleVPosition);
            defaults.setObject(*value, ZKey::LetterBoxHeight);
        }
    }
    if (auto value = take(ZKey::LegacyOpeningResize)) {
        // The old value decides the target key as well as the number: 0 goes to OpeningView,
        // whereas 1, 2 and 3 become 0, 3 and 5 in MovieResizeCenter.
        switch (*value) {
        case 0: defaults.setObject(0, ZKey::OpeningView); break;
        case 1: defaults.setObject(0, ZKey::MovieResizeCenter); break;
        case 2: defaults.setObject(3, ZKey::MovieResizeCenter); break;
        case 3: defaults.setObject(5, ZKey::MovieResizeCenter); break;
        default: break;
        }
    }
    if (auto value = take(ZKey::LegacyWindowResize); value && *value != 1)
        defaults.setObject(*value, ZKey::WindowResizeMode);
    // The skipped value 0 is already the registered default of ViewDragAction, so nothing needs
    // storing; the same holds for 2 lines below.
    if (auto value = take(ZKey::LegacyDraggingAction); value && *value != 0)
        defaults.setObject(*value, ZKey::ViewDragAction);
    // The sense is inverted: a stored 0 (not disabled) turns the current setting on.
    if (auto value = take(ZKey::LegacyDisablePerianSubtitle); value && !*value)
        defaults.setObject(1, ZKey::UseQuickTimeSubtitles);
    if (auto value = take(ZKey::LegacyAutoSubtitlePositionMaxLines); value && *value != 2)
        defaults.setObject(*value, ZKey::AutoLetterBoxHeightMaxLines);
}

int systemTextEncoding()
{
    // Tested before the character set, so a Korean system gives Mac Korean even when its locale
    // uses UTF-8.
    if (QLocale::system().language() == QLocale::Korean)
        return EncodingMacKorean;
    // nl_langinfo describes the locale the process has set. Before setlocale has run, that is the
    // "C" locale, whose codeset glibc names "ANSI_X3.4-1968", giving ASCII below.
    const QByteArray codeset = QByteArray(nl_langinfo(CODESET)).toUpper();
    if (codeset == "ISO-8859-1")
        return EncodingISOLatin1;
    if (codeset == "ANSI_X3.4-1968")
        return EncodingASCII;
    // UTF-8 is also the answer for character sets not tested above, such as EUC-JP.
    return EncodingUTF8;
}

int subtitleEncodingForSystemEncoding(int systemEncoding)
{
    // Only 3 is translated, to 1058; other encodings pass through unchanged.
    return systemEncoding == EncodingMacKorean ? EncodingDOSKorean : systemEncoding;
}

}
