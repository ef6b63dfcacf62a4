// Measures how far the sound is from the picture: for each sample rate of the
// flash-and-tone clips and each output buffer from 256 to 4096 frames, plays
// on a clock of its own through a pause, a rate change and a seek, and prints
// the offset between each shown flash and the first sample of its tone (the
// fake sink defines when a sample is heard: its callback's time plus a fixed
// latency). The display refreshes at 60 Hz.
#include "support/AudioClips.h"
#include "support/AudioSyncProbe.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    double worst = 0;
    int flashes = 0;
    for (const int rate : AudioClips::flashToneSampleRates) {
        const QString clip = AudioClips::shortFlashToneClip(rate);
        if (clip.isEmpty()) {
            std::fprintf(stderr, "the flash-and-tone clip at %d Hz could not be made (is ffmpeg installed?)\n", rate);
            return 1;
        }
        for (const int frames : {256, 512, 1024, 2048, 4096}) {
            AudioSyncProbe probe(clip, frames);
            if (!probe.isOpen()) {
                std::fprintf(stderr, "%s: the movie or its audio output did not open\n", qPrintable(clip));
                return 1;
            }
            probe.playThroughAPauseARateChangeAndASeek();
            std::vector<double> times;
            const std::vector<double> offsets = probe.offsets(&times);
            std::printf("%5d Hz, %4d frames:", rate, frames);
            for (size_t i = 0; i < offsets.size(); ++i) {
                std::printf("  %5.2f s %+5.1f ms", times[i], offsets[i] * 1000);
                worst = std::max(worst, std::fabs(offsets[i]));
            }
            std::printf("%s\n", offsets.size() == 3 ? "" : "  (a flash without its tone)");
            flashes += int(offsets.size());
        }
    }
    std::printf("%d flashes (2 and 7 s before the seek, 12 s after it), worst offset %.1f ms\n", flashes,
                worst * 1000);
    return 0;
}
