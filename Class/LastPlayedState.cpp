#include "LastPlayedState.h"

#include "Platform/UserDefaults.h"

#include <QRegularExpression>

namespace {
const QString kRemember = QStringLiteral("RememberLastPlay");
const QString kPlaylist = QStringLiteral("Playlist");
const QString kTime = QStringLiteral("LastPlayedMovieTime");
const QString kRepeatRange = QStringLiteral("LastPlayedMovieRepeatRange");
}

QString repeatRangeText(const ZRange &range)
{
    return QStringLiteral("{%1, %2}").arg(range.location).arg(range.length);
}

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
    if (!defaults.boolForKey(kRemember)) {
        bool written = defaults.removeObjectForKey(kPlaylist);
        written &= defaults.removeObjectForKey(kTime);
        written &= defaults.removeObjectForKey(kRepeatRange);
        return written;
    }
    bool written = defaults.setObject(state.playlistArchive, kPlaylist);
    written &= defaults.setObject(double(state.lastPlayedMovieTime), kTime);
    written &= defaults.setObject(repeatRangeText(state.lastPlayedMovieRepeatRange), kRepeatRange);
    return written;
}

std::optional<LastPlayedState> loadLastPlayedState(const UserDefaults &defaults)
{
    if (!defaults.boolForKey(kRemember))
        return std::nullopt;
    LastPlayedState state;
    state.playlistArchive = defaults.dataForKey(kPlaylist);
    state.lastPlayedMovieTime = defaults.floatForKey(kTime);
    state.lastPlayedMovieRepeatRange = repeatRangeFromText(defaults.stringForKey(kRepeatRange));
    return state;
}
