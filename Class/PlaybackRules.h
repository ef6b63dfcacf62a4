#pragma once
// The arithmetic and the texts of the controller's open and transport
// commands, as pure functions of values: the play rate, the seek tags, the
// share of the duration a time stands for, the time fields, the engine order
// and the messages. A zero duration (a clip under one second) gives 0 for
// every share and position.
#include <QString>
#include <QStringList>
#include <Qt>

#include <cstdint>
#include <optional>

namespace ZPlayback {

inline constexpr float minPlayRate = 0.5f;
inline constexpr float maxPlayRate = 3.0f;

// Clamped to 0.5 … 3.0, then to the nearest tenth (halves away from zero).
float clampedPlayRate(float rate);
// The rate after a step of changePlayRate: 1 adds a tenth, -1 takes one away,
// 0 resets to 1.0; nothing for any other step.
std::optional<float> changedPlayRate(float rate, int step);

// The tag of a seek control after the held modifiers: with Alt (the Option
// key) the tag keeps only its sign (0 counts as positive) and becomes 20,
// with Alt and Shift 30, with Alt, Shift and Control 40.
int seekTagWithModifiers(int tag, Qt::KeyboardModifiers modifiers);

// time × 100 / duration truncated toward zero; 0 without a duration or for a
// share outside the integer range.
int wholePercent(double time, double duration);
// "HH:MM:SS/HH:MM:SS (P%)" of a time within a duration.
QString stringByGotoTime(float time, float duration);

// True when a change of time moves a knob on a bar `width` points wide by at
// least one point; never without a duration.
bool knobMoves(double timeChange, double width, double duration);

// The right time fields: the duration, or the remaining time with its "-".
QString rightTimeString(float currentTime, float duration, bool viewDuration);
// The frame-rate field: "measured / movie" while playing, "--.-- / movie"
// when paused.
QString fpsText(bool playing, float measuredFps, float movieFps);
// The size and bit-rate field: "12.34 MB" (or "1.23 GB" from 1024 MiB on),
// then ",  N kbps" when the bit rate is known.
QString dataSizeBpsText(int64_t fileSize, int32_t bitRate);

// The engine names to try in order. A failed probe leaves only the system
// player, or nothing when the Libav engine was asked for; an engine asked for
// is the only one; otherwise the codec binding's engine number (0 the system
// player, any other the Libav engine) decides which comes first.
QStringList movieClassCandidates(bool probed, const QString &requestedName, int decoderForCodec);
inline const QString ffmpegEngineName = QStringLiteral("FFmpeg");
inline const QString quickTimeEngineName = QStringLiteral("QuickTime");
// The other engine's name, for the "Reopen With" item.
QString otherEngineName(const QString &engineName);

// The message shown once a movie opened: the engine's name, then the
// subtitles' description or the subtitle problem when there is one.
QString openedMovieMessage(const QString &engineName, bool hasSubtitles, const QString &subtitleInfo,
                           const QString &subtitleMessage);

// The position remembered when a movie closes: a movie closed at (or past)
// its end, or after it ended, reopens at the beginning.
float rememberedTime(float currentTime, float duration, bool ended);

// A printf-style format (as the localized texts are written) filled in
// order: each directive ("%@", "%d", "%.1f" …) takes the next value as given,
// "%%" gives "%". A directive without a value gives nothing.
QString fillFormat(const QString &format, const QStringList &values);
// fillFormat of a localized phrase.
QString localizedFormat(const char *phrase, const QStringList &values);

}
