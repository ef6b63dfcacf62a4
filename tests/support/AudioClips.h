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

// 3 s MP4 (MPEG-4 video, AAC stereo at 44.1 kHz, planar float when decoded):
// a 1 kHz sine of amplitude toneAmplitude from the first sample.
QString sineClip();

}
