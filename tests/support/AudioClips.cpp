/*
 * Describes small test clips as ffmpeg argument lists and hands out the paths of the resulting
 * files. Each clip is a constant whose picture and sound come from lavfi generators; in the flash
 * and sound-start clips both follow the same timing, so that one can be measured against the
 * other. The public functions pick the matching constant and return its path, or an empty string
 * for a format that is not in the tables.
 */
#include "support/AudioClips.h"

#include "support/MovieFixtures.h"

#include <iterator>

namespace AudioClips {

namespace {

QStringList flashToneArguments(int sampleRate, int seconds)
{
    // Counts in frames: at 30 fps the test is mod(n, 150) = 60, true for the single frames 60, 210
    // and 360, at 2, 7 and 12 s. The commas are escaped because a bare one separates filters.
    const QString video = QString("color=c=black:s=64x48:r=30:d=%3,"
                                  "drawbox=t=fill:c=white:enable='eq(mod(n\\,%1)\\,%2)'")
                              .arg(int(flashPeriod * 30))
                              .arg(int(firstFlash * 30))
                              .arg(seconds);
    // The product of the two comparisons acts as a logical and, opening the tone from 2.0 to 2.5 s
    // of each period. Whole seconds are whole cycles of 1 kHz, so the cosine starts at its peak.
    const QString audio = QString("aevalsrc='if(gte(mod(t\\,%1)\\,%2)*lt(mod(t\\,%1)\\,%3)\\,"
                                  "%4*cos(2*PI*1000*t)\\,0)':s=%5:d=%6")
                              .arg(flashPeriod)
                              .arg(firstFlash)
                              .arg(firstFlash + 0.5)
                              .arg(toneAmplitude)
                              .arg(sampleRate)
                              .arg(seconds);
    return {"-f", "lavfi", "-i", video, "-f", "lavfi", "-i", audio, "-c:v", "mpeg4", "-q:v", "5", "-g", "30",
            "-c:a", "pcm_s16le"};
}

const TestSupport::FfmpegFixture flashTone("flash-tone.avi", flashToneArguments(48000, 32));

// The short clips, one for each rate of flashToneSampleRates.
const TestSupport::FfmpegFixture shortFlashTones[] = {
    {"flash-tone-8000.avi", flashToneArguments(8000, shortFlashToneSeconds)},
    {"flash-tone-16000.avi", flashToneArguments(16000, shortFlashToneSeconds)},
    {"flash-tone-22050.avi", flashToneArguments(22050, shortFlashToneSeconds)},
    {"flash-tone-44100.avi", flashToneArguments(44100, shortFlashToneSeconds)},
    {"flash-tone-48000.avi", flashToneArguments(48000, shortFlashToneSeconds)},
};
// Checks only the count. The order must match too, since shortFlashToneClip() uses the index of
// the rate to pick the clip.
static_assert(std::size(shortFlashTones) == std::size(flashToneSampleRates));

QStringList soundStartArguments(int sampleRate, int channels)
{
    // One expression switches both the box and the tone, so they cannot drift apart when it is
    // edited.
    const QString white = "lt(mod(t\\,4)\\,2)";
    return {"-f", "lavfi", "-i", QString("color=c=black:s=64x48:r=30:d=12,drawbox=t=fill:c=white:enable='%1'").arg(white),
            "-f", "lavfi", "-i",
            QString("aevalsrc='if(%1\\,%2*cos(2*PI*1000*t)\\,0)':s=%3:d=12").arg(white).arg(toneAmplitude).arg(sampleRate),
            "-ac", QString::number(channels), "-c:v", "mpeg4", "-q:v", "5", "-g", "30", "-c:a", "pcm_s16le"};
}

const struct {
    int sampleRate, channels;
    TestSupport::FfmpegFixture fixture;
} soundStarts[] = {
    {8000, 1, {"sound-start-8000-1.avi", soundStartArguments(8000, 1)}},
    {48000, 2, {"sound-start-48000-2.avi", soundStartArguments(48000, 2)}},
};

const TestSupport::FfmpegFixture steadyTone(
    "steady-tone-8000.avi",
    {"-f", "lavfi", "-i", QString("testsrc=s=64x48:r=30:d=%1").arg(steadyToneSeconds), "-f", "lavfi", "-i",
     QString("aevalsrc='%1*cos(2*PI*1000*t)':s=8000:d=%2").arg(toneAmplitude).arg(steadyToneSeconds), "-c:v",
     "mpeg4", "-q:v", "5", "-g", "30", "-c:a", "pcm_s16le"});

// Must stay above sine, which copies it: constants in a file are initialised in the order they are
// defined. The bar separates the expressions of the two channels.
const QString sineTone =
    QString("aevalsrc='%1*sin(2*PI*1000*t)|%1*sin(2*PI*1000*t)':s=44100:d=3").arg(toneAmplitude);
const TestSupport::FfmpegFixture sine("sine-aac.mp4", {"-f", "lavfi", "-i", "color=c=gray:s=64x48:r=30:d=3", "-f",
                                                       "lavfi", "-i", sineTone, "-c:v", "mpeg4", "-c:a", "aac",
                                                       "-b:a", "192k"});

}

QString flashToneClip()
{
    return flashTone.path();
}

QString shortFlashToneClip(int sampleRate)
{
    for (size_t i = 0; i < std::size(flashToneSampleRates); ++i)
        if (flashToneSampleRates[i] == sampleRate)
            return shortFlashTones[i].path();
    return {};
}

QString soundStartClip(int sampleRate, int channels)
{
    // The names bind by position, so they must follow the order of the struct's members.
    for (const auto &[rate, count, fixture] : soundStarts)
        if (rate == sampleRate && count == channels)
            return fixture.path();
    return {};
}

QString steadyToneClip()
{
    return steadyTone.path();
}

QString sineClip()
{
    return sine.path();
}

}
