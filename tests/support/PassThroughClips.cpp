/*
 * Declares the recipes of the pass-through clips as fixtures and hands out their paths, and reads
 * audio packets back with libavformat. Each spdif file is a stream copy of a movie's sound, so the
 * movie has to exist before the spdif recipe can run.
 */
#include "support/PassThroughClips.h"

#include "support/MovieFixtures.h"
#include "support/TestSupport.h"

#include <QFile>

extern "C" {
#include <libavformat/avformat.h>
}

namespace PassThroughClips {

namespace {

QStringList movieArguments(const QStringList &audioCodec, int channels)
{
    return TestSupport::testSource("64x48", 25, 3, channels) + QStringList{"-c:v", "mpeg4"} + audioCodec;
}

QStringList spdifArguments(const QString &movie)
{
    // This only names the movie's path and does not make the file. "-c copy" wraps the encoded
    // packets without encoding them again.
    return {"-i", TestSupport::fixtureFolder() + "/" + movie, "-map", "0:a", "-c", "copy", "-f", "spdif"};
}

const TestSupport::FfmpegFixture ac3MovieFile("passthrough-ac3-51.mkv",
                                              movieArguments({"-c:a", "ac3", "-b:a", "448k"}, 6));
// Objects in one source file are constructed from top to bottom, so the movie fixture must stay
// above the spdif fixture that takes its file name.
const TestSupport::FfmpegFixture ac3SpdifFile("passthrough-ac3-51.spdif", spdifArguments(ac3MovieFile.fileName()));
// "-strict -2" lets ffmpeg use its DTS encoder, which it marks as experimental.
const TestSupport::FfmpegFixture dtsMovieFile("passthrough-dts.mkv",
                                              movieArguments({"-c:a", "dca", "-strict", "-2"}, 2));
const TestSupport::FfmpegFixture dtsSpdifFile("passthrough-dts.spdif", spdifArguments(dtsMovieFile.fileName()));
// Input 0 is the picture, 1 the tone and 2 the silence. The explicit maps are needed because
// ffmpeg by default picks only one audio stream for the output.
const TestSupport::FfmpegFixture twoTrackFile(
    "two-audio-tracks.mkv",
    TestSupport::testSource("64x48", 25, 3, 2) +
        QStringList{"-f", "lavfi", "-i", "anullsrc=r=48000:cl=stereo:d=3", "-map", "0:v", "-map", "1:a", "-map",
                    "2:a", "-t", "3", "-c:v", "mpeg4", "-c:a", "pcm_s16le"});

}

QString ac3Movie() { return ac3MovieFile.path(); }
// Asking for the movie's path first makes the movie if it is missing; without it the spdif recipe
// would have no input.
QString ac3Spdif() { return ac3MovieFile.path().isEmpty() ? QString() : ac3SpdifFile.path(); }
QString dtsMovie() { return dtsMovieFile.path(); }
QString dtsSpdif() { return dtsMovieFile.path().isEmpty() ? QString() : dtsSpdifFile.path(); }
QString twoTrackMovie() { return twoTrackFile.path(); }

std::vector<QByteArray> audioPackets(const QString &path)
{
    std::vector<QByteArray> packets;
    AVFormatContext *context = nullptr;
    // A failed open leaves no context behind, so there is nothing to close here.
    if (avformat_open_input(&context, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return packets;
    if (avformat_find_stream_info(context, nullptr) >= 0) {
        // The result is negative when there is no audio stream; the loop is then skipped and the
        // list stays empty.
        const int stream = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        AVPacket *packet = av_packet_alloc();
        while (stream >= 0 && av_read_frame(context, packet) >= 0) {
            // The QByteArray copies the bytes, which must happen before the packet is released
            // below.
            if (packet->stream_index == stream)
                packets.emplace_back(reinterpret_cast<const char *>(packet->data), packet->size);
            // Packets of the other streams need releasing too, before the next read reuses the
            // packet.
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
    }
    avformat_close_input(&context);
    return packets;
}

}
