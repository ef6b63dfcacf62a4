/*
 * Computes the values and texts the playback controls show, and the order in which engines are
 * tried. Nothing is remembered between calls, so each result follows from its arguments and, for
 * localized texts, the phrase found. Texts joined from several parts go through fillFormat, whose
 * values arrive already formatted as strings.
 */
#include "PlaybackRules.h"

#include "Platform/Localization.h"
#include "Shared/ZelvikFunctions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ZPlayback {

float clampedPlayRate(float rate)
{
    // A NaN compares false with both limits, so the clamp would let it through.
    if (std::isnan(rate))
        return 1.0f;
    return roundToTenths(std::clamp(rate, minPlayRate, maxPlayRate));
}

std::optional<float> changedPlayRate(float rate, int step)
{
    switch (step) {
    case 1:
        // The result is not clamped here: a step up from 3.0 gives 3.1, which clampedPlayRate
        // brings back to 3.0.
        return rate + 0.1f;
    case -1:
        return rate - 0.1f;
    case 0:
        return 1.0f;
    default:
        return std::nullopt;
    }
}

int seekTagWithModifiers(int tag, Qt::KeyboardModifiers modifiers)
{
    if (!(modifiers & Qt::AltModifier))
        return tag;
    // Control counts only together with Shift: Alt and Control alone still give 20.
    int magnitude = 20;
    if (modifiers & Qt::ShiftModifier)
        magnitude = (modifiers & Qt::ControlModifier) ? 40 : 30;
    return tag < 0 ? -magnitude : magnitude;
}

int wholePercent(double time, double duration)
{
    // Written as a negation so that a NaN duration also gives 0.
    if (!(duration > 0))
        return 0;
    const double percent = std::trunc(time * 100.0 / duration);
    // Converting a double outside the range of int is undefined, so the range is checked first; a
    // NaN fails the check too. A time of 50 in 120 gives 41.67, truncated to 41.
    if (!(percent >= std::numeric_limits<int>::min() && percent <= std::numeric_limits<int>::max()))
        return 0;
    return int(percent);
}

QString stringByGotoTime(float time, float duration)
{
    return fillFormat(QStringLiteral("%@/%@ (%d%%)"),
                      {timeStringFromSeconds(time), timeStringFromSeconds(duration),
                       QString::number(wholePercent(time, duration))});
}

bool knobMoves(double timeChange, double width, double duration)
{
    // On a bar 300 wide for 120 seconds, a change of 0.5 s is 1.25 points and counts, while 0.3 s
    // is 0.75 and does not.
    return duration > 0 && std::fabs(timeChange) * width / duration >= 1.0;
}

QString rightTimeString(float currentTime, float duration, bool viewDuration)
{
    // The remaining time is passed as a negative number, which is where its sign comes from: 30 of
    // 120 seconds gives -90.
    return timeStringFromSeconds(viewDuration ? duration : currentTime - duration);
}

QString fpsText(bool playing, float measuredFps, float movieFps)
{
    if (playing)
        return QString::asprintf("%.2f / %.2f", double(measuredFps), double(movieFps));
    return QString::asprintf("--.-- / %.2f", double(movieFps));
}

QString dataSizeBpsText(int64_t fileSize, int32_t bitRate)
{
    const double mebibytes = double(fileSize) / 1024 / 1024;
    QString text = mebibytes < 1024 ? QString::asprintf("%.2f MB", mebibytes)
                                    : QString::asprintf("%.2f GB", mebibytes / 1024);
    // The integer division drops the remainder, so 1999 shows as 1 kbps.
    if (bitRate > 0)
        text += QString::asprintf(",  %d kbps", bitRate / 1000);
    return text;
}

QStringList movieClassCandidates(bool probed, const QString &requestedName, int decoderForCodec)
{
    if (!probed)
        return requestedName == ffmpegEngineName ? QStringList() : QStringList{quickTimeEngineName};
    if (!requestedName.isEmpty())
        return {requestedName};
    if (decoderForCodec != 0)
        return {ffmpegEngineName, quickTimeEngineName};
    return {quickTimeEngineName, ffmpegEngineName};
}

QString otherEngineName(const QString &engineName)
{
    return engineName == quickTimeEngineName ? ffmpegEngineName : quickTimeEngineName;
}

QString openedMovieMessage(const QString &engineName, bool hasSubtitles, const QString &subtitleInfo,
                           const QString &subtitleMessage)
{
    if (hasSubtitles)
        return fillFormat(QStringLiteral("%@, %@"), {engineName, subtitleInfo});
    if (subtitleMessage.isEmpty())
        return engineName;
    return fillFormat(QStringLiteral("%@, %@"), {engineName, subtitleMessage});
}

float rememberedTime(float currentTime, float duration, bool ended)
{
    // A NaN time fails the comparison and gives 0 as well.
    return !ended && currentTime < duration ? currentTime : 0.0f;
}

QString fillFormat(const QString &format, const QStringList &values)
{
    QString text;
    text.reserve(format.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        // A lone "%" at the very end has no directive after it and is kept as text.
        if (format[i] != u'%' || i + 1 == format.size()) {
            text += format[i];
            continue;
        }
        if (format[i + 1] == u'%') {
            text += u'%';
            ++i;
            continue;
        }
        // A directive runs to its conversion character.
        static const QString conversions = QStringLiteral("@diouxXeEfFgGsc");
        // Flags, widths, precisions and length letters are skipped without effect: "%.1f" ends at
        // its "f" and "%ld" at its "d". Without a conversion character the rest of the format is
        // swallowed.
        qsizetype end = i + 1;
        while (end < format.size() && !conversions.contains(format[end]))
            ++end;
        // The value is not scanned again, so a "%" inside a file name stays as it is.
        if (next < values.size())
            text += values[next];
        ++next;
        i = end;
    }
    return text;
}

QString localizedFormat(const char *phrase, const QStringList &values)
{
    return fillFormat(ZLocalized(phrase), values);
}

}
