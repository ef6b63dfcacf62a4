/*
 * Writes and reads the playback state as three separate settings, all governed by one switch.
 * Saving with the switch off clears earlier values, and loading checks the switch before reading
 * anything. The repeat range travels as text through the two conversion functions.
 */
#include "LastPlayedState.h"

#include "Platform/UserDefaults.h"
#include "Shared/ZelvikSettingsKeys.h"

#include <QRegularExpression>

QString repeatRangeText(const ZRange &range)
{
    return QStringLiteral("{%1, %2}").arg(range.location).arg(range.length);
}

// Collects runs of digits and ignores everything between them, so "{12, 30}" gives 12 and 30, but
// "{12.5, 30}" gives 12 and 5, and a minus sign is lost. A number too large to convert becomes 0.
ZRange repeatRangeFromText(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("\\d+"));
    ZRange range;
    auto match = number.globalMatch(text);
    qsizetype *fields[] = {&range.location, &range.length};
    for (qsizetype *field : fields) {
        if (!match.hasNext())
            break;
        bool ok = false;
        const qsizetype value = match.next().captured().toLongLong(&ok);
        *field = ok ? value : 0;
    }
    return range;
}

bool saveLastPlayedState(UserDefaults &defaults, const LastPlayedState &state)
{
    if (!defaults.boolForKey(ZKey::RememberLastPlay)) {
        bool written = defaults.removeObjectForKey(ZKey::Playlist);
        // With &= the remaining calls still run after a failure, and the result is true only if
        // all three succeed.
        written &= defaults.removeObjectForKey(ZKey::LastPlayedMovieTime);
        written &= defaults.removeObjectForKey(ZKey::LastPlayedMovieRepeatRange);
        return written;
    }
    bool written = defaults.setObject(state.playlistArchive, ZKey::Playlist);
    written &= defaults.setObject(double(state.lastPlayedMovieTime), ZKey::LastPlayedMovieTime);
    written &= defaults.setObject(repeatRangeText(state.lastPlayedMovieRepeatRange), ZKey::LastPlayedMovieRepeatRange);
    return written;
}

std::optional<LastPlayedState> loadLastPlayedState(const UserDefaults &defaults)
{
    if (!defaults.boolForKey(ZKey::RememberLastPlay))
        return std::nullopt;
    LastPlayedState state;
    state.playlistArchive = defaults.dataForKey(ZKey::Playlist);
    state.lastPlayedMovieTime = defaults.floatForKey(ZKey::LastPlayedMovieTime);
    state.lastPlayedMovieRepeatRange = repeatRangeFromText(defaults.stringForKey(ZKey::LastPlayedMovieRepeatRange));
    return state;
}
