// Measures how far the sound is from the picture: plays the flash-and-tone
// clip on a clock of its own for 30 s, seeks, plays on, and prints the
// offset between each shown flash and the first sample of its tone.
#include "support/AudioClips.h"
#include "support/AudioSyncProbe.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString clip = AudioClips::flashToneClip();
    if (clip.isEmpty()) {
        std::fprintf(stderr, "the flash-and-tone clip could not be made (is ffmpeg installed?)\n");
        return 1;
    }
    AudioSyncProbe probe(clip);
    if (!probe.isOpen()) {
        std::fprintf(stderr, "%s: the movie or its audio output did not open\n", qPrintable(clip));
        return 1;
    }
    probe.play(30);
    probe.seekAndPlay(13.5, 5);
    std::vector<double> times;
    const std::vector<double> offsets = probe.offsets(&times);
    double worst = 0;
    for (size_t i = 0; i < offsets.size(); ++i) {
        std::printf("flash at %6.3f s: sound %+7.1f ms\n", times[i], offsets[i] * 1000);
        worst = std::max(worst, std::fabs(offsets[i]));
    }
    std::printf("%zu flashes, worst offset %.1f ms\n", offsets.size(), worst * 1000);
    return 0;
}
