#pragma once
// Movies with AC-3 and DTS sound made by the ffmpeg command, with the
// IEC 61937 stream ffmpeg's spdif muxer makes of their sound, for the
// pass-through tests and benchmark.
#include <QByteArray>
#include <QString>

#include <vector>

namespace PassThroughClips {

// 3 s Matroska: MPEG-4 video 64x48 at 25 fps, AC-3 5.1 at 48 kHz, 448 kb/s.
QString ac3Movie();
// `ffmpeg -i ac3Movie() -map 0:a -c copy -f spdif`.
QString ac3Spdif();
// 3 s Matroska: MPEG-4 video, DTS stereo at 48 kHz (ffmpeg's own encoder).
QString dtsMovie();
QString dtsSpdif();
// 3 s Matroska with two stereo PCM tracks: a 440 Hz tone, then silence.
QString twoTrackMovie();

// The packets of the first audio stream of `path`, in file order.
std::vector<QByteArray> audioPackets(const QString &path);

}
