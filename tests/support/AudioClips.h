#pragma once
// Short clips made by the ffmpeg command for the audio tests and the sync
// benchmark, generated once and cached in the fixture folder.
#include <QString>

namespace AudioClips {

// Seconds between the flash events of flashToneClip(), and the time of the
// first one.
constexpr double flashPeriod = 5.0;
constexpr double firstFlash = 2.0;
constexpr double toneAmplitude = 0.5;

// 32 s AVI (MPEG-4 video 64x48 at 30 fps, mono 16-bit PCM at 48 kHz): black
// pictures and silence, except that every flashPeriod seconds from
// firstFlash one frame is white and a 1 kHz tone starts on the same sample
// (a cosine, so that its first sample is already loud) and lasts 0.5 s.
// Empty when ffmpeg failed.
QString flashToneClip();

// The recorders' and the usual sample rates, and the length of the short clips.
constexpr int flashToneSampleRates[] = {8000, 16000, 22050, 44100, 48000};
constexpr int shortFlashToneSeconds = 14;
// A clip as flashToneClip() but shortFlashToneSeconds long (flashes at 2, 7
// and 12 s) with its sound at `sampleRate`, one of flashToneSampleRates.
// Empty when ffmpeg failed or the rate is not one of them.
QString shortFlashToneClip(int sampleRate);

// 12 s AVI (MPEG-4 video 64x48 at 30 fps, 16-bit PCM at `sampleRate` with
// `channels`): the picture is white and a 1 kHz tone plays for the first
// two seconds of every four (from 0, 4 and 8 s), black and silent between.
// At 8 kHz mono or 48 kHz stereo; empty for another format or when ffmpeg
// failed.
QString soundStartClip(int sampleRate, int channels);

// 12 s AVI (MPEG-4 video 64x48 at 30 fps, a key picture every second, mono
// 16-bit PCM at 8 kHz as the recorders write): a steady 1 kHz tone of
// amplitude toneAmplitude from the first sample to the last, so that the
// sound heard can be measured against the time played.
constexpr double steadyToneSeconds = 12;
QString steadyToneClip();

// 3 s MP4 (MPEG-4 video, AAC stereo at 44.1 kHz, planar float when decoded):
// a 1 kHz sine of amplitude toneAmplitude from the first sample.
QString sineClip();

}
