// Wraps every frame of a 10-minute AC-3 5.1 track into IEC 61937 bursts, as
// the pass-through output does, reading the file and writing the bursts, and
// times `ffmpeg -v error -i F -c copy -f spdif -y /dev/null` on the same
// file. Prints both times, the ratios, and whether the two outputs are equal.
#include "Movie/Iec61937Burst.h"
#include "support/MovieFixtures.h"
#include "support/ProcessorTime.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

// Reads the first audio stream and writes its bursts to `output`; the
// number of frames, or -1.
long wrapFile(const QString &input, const QString &output)
{
    AVFormatContext *context = nullptr;
    // On failure FFmpeg frees the context itself, so returning here leaks nothing; the output is
    // not opened until the input has been.
    if (avformat_open_input(&context, QFile::encodeName(input).constData(), nullptr, nullptr) < 0)
        return -1;
    FILE *out = std::fopen(QFile::encodeName(output).constData(), "wb");
    // Stays -1 when the output cannot be opened or the stream information cannot be read; both
    // cases still reach the clean-up below.
    long frames = -1;
    if (out && avformat_find_stream_info(context, nullptr) >= 0) {
        // Negative when the input has no audio: the loop is then skipped and the result is 0
        // frames, not -1.
        const int stream = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        AVPacket *packet = av_packet_alloc();
        // One buffer serves every frame; only the size that packAc3 returns is written from it.
        std::vector<uint8_t> burst(Iec61937::ac3BurstBytes);
        frames = 0;
        while (stream >= 0 && av_read_frame(context, packet) >= 0) {
            if (packet->stream_index == stream) {
                const size_t size = Iec61937::packAc3(packet->data, size_t(packet->size), false, burst.data());
                std::fwrite(burst.data(), 1, size, out);
                ++frames;
            }
            // Each packet read holds a reference to its data, so packets of other streams are
            // released here too.
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
    }
    if (out)
        std::fclose(out);
    avformat_close_input(&context);
    return frames;
}

// The SHA-256 of a file in hex, or an empty array when it cannot be opened or read.
QByteArray digestOf(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return file.open(QIODevice::ReadOnly) && hash.addData(&file) ? hash.result().toHex() : QByteArray();
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // AC-3 codes 1536 samples a frame, so 600 s at 48,000 Hz is about 28,800,000 / 1536 = 18,750
    // frames, each of 1792 bytes at 448 kbit/s.
    const QString input = TestSupport::ffmpegFixture(
        "bench-ac3-51-10min.ac3",
        {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=600", "-ac", "6", "-c:a", "ac3", "-b:a",
         "448k"});
    if (input.isEmpty()) {
        std::fprintf(stderr, "ffmpeg could not make the 10-minute AC-3 track\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString ours = dir.filePath("ours.spdif");
    const QString theirs = dir.filePath("ffmpeg.spdif");
    const int runs = 3;
    // Larger than a real run could take, so the first run replaces both.
    double bestWall = 1e9, bestCpu = 1e9;
    long frames = 0;
    for (int i = 0; i < runs; ++i) {
        const double cpu0 = TestSupport::processorSeconds(RUSAGE_SELF);
        QElapsedTimer timer;
        timer.start();
        // Only the first run leaves a file to compare; the others write to /dev/null, as the timed
        // ffmpeg runs do.
        frames = wrapFile(input, i == 0 ? ours : "/dev/null");
        bestWall = std::min(bestWall, timer.nsecsElapsed() / 1e9);
        bestCpu = std::min(bestCpu, TestSupport::processorSeconds(RUSAGE_SELF) - cpu0);
    }
    double peerWall = 1e9, peerCpu = 1e9;
    for (int i = 0; i < runs; ++i) {
        const TestSupport::CommandTiming timing = TestSupport::timeCommand(
            "ffmpeg", {"-v", "error", "-i", input, "-c", "copy", "-f", "spdif", "-y", "/dev/null"});
        if (timing.seconds < 0) {
            std::fprintf(stderr, "ffmpeg failed: %s\n", qPrintable(timing.output));
            return 1;
        }
        peerWall = std::min(peerWall, timing.seconds);
        peerCpu = std::min(peerCpu, timing.processor);
    }
    // Not timed: this run only makes ffmpeg's file for the comparison. If it fails, the digests do
    // not match.
    TestSupport::timeCommand("ffmpeg", {"-v", "error", "-i", input, "-c", "copy", "-f", "spdif", "-y", theirs});
    // Without the check for an empty digest, two unreadable files would count as equal.
    const bool identical = !digestOf(ours).isEmpty() && digestOf(ours) == digestOf(theirs);
    std::printf("frames: %ld (best of %d runs)\n", frames, runs);
    std::printf("zelvik: wall %.3f s, processor %.3f s\n", bestWall, bestCpu);
    std::printf("ffmpeg -f spdif: wall %.3f s, processor %.3f s\n", peerWall, peerCpu);
    std::printf("ratio zelvik/ffmpeg: wall %.2f, processor %.2f\n", bestWall / peerWall, bestCpu / peerCpu);
    std::printf("outputs identical: %s\n", identical ? "yes" : "no");
    // The exit code tells only whether the bytes agree, whatever the ratios are; 1 is kept for a
    // failure to make the track or time ffmpeg.
    return identical ? 0 : 2;
}
