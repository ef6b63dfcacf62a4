/*
 * Supplies the player's default preferences, keeps the table of which decoder plays which codec,
 * and moves settings stored under old keys to their present ones. The codec table is one
 * dictionary in the user defaults, so a change reads it whole, edits the copy and writes it back.
 * The default subtitle encoding comes from the system's language and character set at the moment
 * the defaults are built.
 */
#include "ZelvikSettings.h"

#include "Platform/Localization.h"
#include "Platform/UserDefaults.h"
#include "ZelvikDefaults.h"

#include <QColor>
#include <QDateTime>
#include <QLocale>

#include <langinfo.h>
#include <optional>

namespace ZSettings {

namespace {

const char *const CodecBindingKey = "DefaultCodecBinding";

// QVariantMap has string keys, so codec 141 is stored as "141"; readers and writers must both
// build the key here to meet the same entry.
QString codecKey(int codecId)
{
    return QString::number(codecId);
}

// The localized value of a key whose untranslated value is "".
QString localizedOrEmpty(const char *key)
{
    const QString value = ZLocalized(key);
    return value == QLatin1String(key) ? QString() : value;
}

}

// Builds a new map at each call. The translation, the system encoding and the font name are taken
// at that moment, so a later change of language does not reach a map already built.
QVariantMap zelvikDefaults(const QString &boldSystemFontName)
{
    const QByteArray white = ZDefaults::archivedColor(QColor::fromRgbF(1, 1, 1, 1));
    const QByteArray black = ZDefaults::archivedColor(QColor::fromRgbF(0, 0, 0, 1));
    return {
        {"PreferencePane", QString()},
        {"ControlTab", QString()},
        {"ViewDuration", false},
        {"OpeningView", 2},
        {"AutodetectMovieSeries", false},
        {"AutoPlayOnFullScreen", false},
        {"AlwaysOnTop", false},
        {"AlwaysOnTopOnPlaying", false},
        {"DeactivateScreenSaver", false},
        {"QuitWhenWindowClose", true},
        {"RememberLastPlay", false},
        {"SupportAppleRemote", false},
        {"FullNavUse", false},
        {"FullNavShowiTunesMovies", false},
        {"FullNavShowiTunesPodcasts", false},
        {"FullNavShowiTunesTVShows", false},
        {"FullNavOnStartup", false},
        {"SeekInterval0", 5.0},
        {"SeekInterval1", 60.0},
        {"SeekInterval2", 300.0},
        {"FullScreenEffect", 2},
        {"FullScreenFillForWideMovie", 0},
        {"FullScreenFillForStdMovie", 0},
        {"FullScreenUnderScan", 0.0},
        {"FullScreenBlackScreens", false},
        {"Volume", 1.0},
        {"AutodetectDigitalAudioOut", true},
        {"UpdateSystemVolume", false},
        {"SubtitleEnable", true},
        {"PrefsSubtitleTab", QString()},
        {"SubtitleEncoding", subtitleEncodingForSystemEncoding(systemTextEncoding())},
        {"SubtitleFontName", boldSystemFontName},
        {"SubtitleFontSize", 24.0},
        {"SubtitleAutoFontSize", false},
        {"SubtitleAutoFontSizeChars", 26},
        {"SubtitleTextColor", white},
        {"SubtitleStrokeColor", black},
        {"SubtitleStrokeWidth", 4.0},
        {"SubtitleShadowColor", black},
        {"SubtitleShadowBlur", 2.0},
        {"SubtitleShadowOffset", 1.0},
        {"SubtitleShadowDarkness", 5},
        {"SubtitleVPosition", 4},
        {"SubtitleHMargin", 1.0},
        {"SubtitleVMargin", 1.0},
        {"SubtitleLineSpacing", 0.0},
        {"LetterBoxHeight", 100},
        {"SubtitleScreenMargin", 0.0},
        {"PrefsAdvancedTab", QString()},
        {"UpdateCheckInterval", 2},
        {"LastUpdateCheckTime", QDateTime::fromSecsSinceEpoch(0, Qt::UTC)},
        {CodecBindingKey, defaultCodecBinding()},
        {"ActivateOnDragging", true},
        {"AutoShowDock", true},
        {"UsePlayPanel", true},
        {"FloatingPlaylist", false},
        {"GotoBegginingWhenReopenMovie", false},
        {"GotoBegginingWhenOpenSubtitle", false},
        {"MovieResizeCenter", 0},
        {"WindowResizeMode", 2},
        {"ViewDragAction", 0},
        {"CaptureFormat", 2},
        {"IncludeLetterBoxOnCapture", true},
        {"UseFastDecoding", false},
        {"VideoQueueCapacity", 8},
        {"UseQuickTimeSubtitles", false},
        {"AutoLoadMKVEmbeddedSubtitles", true},
        {"SubtitleReplaceNLWithBR", false},
        {"DefaultLanguageIdentifiers", localizedOrEmpty("DefaultSubtitleLanguageIdentifiers")},
        {"AutoLetterBoxHeightMaxLines", 2},
        {"FullNavPath", QStringLiteral("~/Movies")},
        {"ShowActualPathForLink", false},
    };
}

void registerZelvikDefaults(const QString &boldSystemFontName)
{
    UserDefaults::standard().registerDefaults(zelvikDefaults(boldSystemFontName));
}

// Binds six codecs to the system player and 44 to FFmpeg. The two groups share no id; if one were
// added to both, FFmpeg would win, being inserted last.
QVariantMap defaultCodecBinding()
{
    QVariantMap binding;
    for (int codecId : {1, 10, 130, 301, 600, 610})
        binding.insert(codecKey(codecId), int(DecoderSystemPlayer));
    // The entry for id 0 also serves as the fallback of defaultDecoderForCodecId, so it decides
    // the decoder of codecs not listed.
    std::vector<int> ffmpegIds{0, 140, 141, 142, 143, 144, 150, 160, 170, 180, 181, 200, 300, 302, 400,
                               500, 510, 520, 530, 700, 710, 720, 730, 800, 810, 820, 830};
    for (int codecId = 100; codecId <= 108; ++codecId)
        ffmpegIds.push_back(codecId);
    // Steps by ten: 9000, 9010 and so on up to and including 9070, eight ids.
    for (int codecId = 9000; codecId <= 9070; codecId += 10)
        ffmpegIds.push_back(codecId);
    for (int codecId : ffmpegIds)
        binding.insert(codecKey(codecId), int(DecoderFFmpeg));
    return binding;
}

// Tries the codec's own entry, then that of id 0, then settles for the system player. With the
// default table, 301 gives the system player and an unlisted 999 gives FFmpeg through id 0.
int defaultDecoderForCodecId(int codecId)
{
    const QVariantMap binding = UserDefaults::standard().dictionaryForKey(CodecBindingKey);
    auto entry = binding.find(codecKey(codecId));
    if (entry == binding.end())
        entry = binding.find(codecKey(0));
    return entry == binding.end() ? int(DecoderSystemPlayer) : entry.value().toInt();
}

// A negative id means all codecs: each entry already in the table is overwritten, id 0 included if
// present, but none is added, so an empty table stays empty.
void setDefaultDecoder(int decoder, int forCodecId)
{
    UserDefaults &defaults = UserDefaults::standard();
    QVariantMap binding = defaults.dictionaryForKey(CodecBindingKey);
    if (forCodecId < 0) {
        for (QVariant &value : binding)
            value = decoder;
    } else {
        binding.insert(codecKey(forCodecId), decoder);
    }
    defaults.setObject(binding, CodecBindingKey);
}

// Sets several codecs with a single write, leaving the other entries as they were. Negative ids
// have no special meaning here.
void setDefaultDecoder(int decoder, const std::set<int> &forCodecIdSet)
{
    UserDefaults &defaults = UserDefaults::standard();
    QVariantMap binding = defaults.dictionaryForKey(CodecBindingKey);
    for (int codecId : forCodecIdSet)
        binding.insert(codecKey(codecId), decoder);
    defaults.setObject(binding, CodecBindingKey);
}

// Since old keys are removed as they are read, a second run finds nothing and leaves later choices
// alone. A migrated value replaces whatever the new key held.
void checkLegacyPreferences(UserDefaults &defaults)
{
    // Each old key present is removed whatever its value, then migrated.
    auto take = [&defaults](const char *key) -> std::optional<qint64> {
        // Tells a missing key from a stored 0, which matters below: 0 is a meaningful value for
        // OpeningResize and DisablePerianSubtitle.
        if (!defaults.hasUserValue(key))
            return std::nullopt;
        const qint64 value = defaults.integerForKey(key);
        defaults.removeObjectForKey(key);
        return value;
    };
    if (auto value = take("AutoFullScreen"); value && *value)
        defaults.setObject(5, "OpeningView");
    if (auto value = take("BlackoutSecondaryScreen"); value && *value)
        defaults.setObject(true, "FullScreenBlackScreens");
    // The old single number splits into a position and a letter box height: -1 gives position 3
    // with height 0, while 2 gives position 4 with height 2. Values outside -1 to 3 are dropped.
    if (auto value = take("SubtitlePosition")) {
        if (*value == -1) {
            defaults.setObject(3, "SubtitleVPosition");
            defaults.setObject(0, "LetterBoxHeight");
        } else if (*value >= 0 && *value <= 3) {
            defaults.setObject(4, "SubtitleVPosition");
            defaults.setObject(*value, "LetterBoxHeight");
        }
    }
    // Must follow AutoFullScreen: when both old keys are set, an OpeningResize of 0 replaces the
    // OpeningView of 5 written above.
    if (auto value = take("OpeningResize")) {
        switch (*value) {
        case 0: defaults.setObject(0, "OpeningView"); break;
        case 1: defaults.setObject(0, "MovieResizeCenter"); break;
        case 2: defaults.setObject(3, "MovieResizeCenter"); break;
        case 3: defaults.setObject(5, "MovieResizeCenter"); break;
        default: break;
        }
    }
    if (auto value = take("WindowResize"); value && *value != 1)
        defaults.setObject(*value, "WindowResizeMode");
    // An old 0 needs no copy, being the registered default of ViewDragAction already; the same
    // holds for 2 in AutoSubtitlePositionMaxLines below.
    if (auto value = take("DraggingAction"); value && *value != 0)
        defaults.setObject(*value, "ViewDragAction");
    // The sense is reversed: a stored 0, not disabled, turns UseQuickTimeSubtitles on, and any
    // other value writes nothing.
    if (auto value = take("DisablePerianSubtitle"); value && !*value)
        defaults.setObject(1, "UseQuickTimeSubtitles");
    if (auto value = take("AutoSubtitlePositionMaxLines"); value && *value != 2)
        defaults.setObject(*value, "AutoLetterBoxHeightMaxLines");
}

int systemTextEncoding()
{
    // Asked before the character set, so a Korean system gets the Korean encoding even when its
    // locale uses UTF-8.
    if (QLocale::system().language() == QLocale::Korean)
        return EncodingMacKorean;
    // nl_langinfo answers for the locale set by setlocale. Until a program sets one it runs in the
    // C locale, for which glibc reports ANSI_X3.4-1968, giving ASCII here.
    const QByteArray codeset = QByteArray(nl_langinfo(CODESET)).toUpper();
    if (codeset == "ISO-8859-1")
        return EncodingISOLatin1;
    if (codeset == "ANSI_X3.4-1968")
        return EncodingASCII;
    // Also the answer for character sets not tested above, such as ISO-8859-15.
    return EncodingUTF8;
}

// Only the Korean encoding is exchanged, for its DOS counterpart; other values pass through
// unchanged.
int subtitleEncodingForSystemEncoding(int systemEncoding)
{
    return systemEncoding == EncodingMacKorean ? EncodingDOSKorean : systemEncoding;
}

}
