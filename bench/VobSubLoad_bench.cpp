// Loads a two-hour VobSub set (two languages, written by our own run-length
// encoder) to its last image and compares with ffmpeg and ffprobe decoding
// the first language: wall time, processor time and their ratios, and the
// time until every track has its first image.
#include "Subtitle/VobSubCues.h"

#include "VobSubWriter.h"
#include "support/BenchTiming.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <mutex>
#include <sys/resource.h>
#include <thread>

namespace {

constexpr uint32_t kEventsPerLanguage = 1500;
constexpr uint32_t kLengthMs = 2 * 60 * 60 * 1000;
constexpr int kRuns = 3;

// This process's processor time spent in the kernel.
double kernelSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) / 1e6;
}

struct Figures {
    double wall = 0;
    double processor = 0;
    double kernel = 0; // of the processor time: mostly faulting in the kept images
    double firstImages = 0; // until every track has one image
    size_t cues = 0;
};

// Opens the set and fills one cue list per stream (or the first stream only)
// on a thread of its own, as the VobSub parser does.
Figures loadOurs(const std::string &base, bool firstStreamOnly)
{
    Figures figures;
    const double kernelBefore = kernelSeconds();
    const BenchSupport::Stopwatch watch;
    std::unique_ptr<spudec> first;
    std::unique_ptr<vsub_handle> handle = vsub_open(base, nullptr, 0, &first);
    if (!handle || !first) {
        std::fprintf(stderr, "vobsub_load_bench: cannot open %s\n", base.c_str());
        std::exit(1);
    }
    const uint32_t streams = firstStreamOnly ? 1 : vsub_stream_count(*handle);
    std::vector<std::unique_ptr<spudec>> decoders;
    decoders.push_back(std::move(first));
    for (uint32_t i = 1; i < streams; ++i)
        decoders.push_back(spuDecoderCopy(*decoders[0]));
    std::mutex lock;
    std::vector<std::vector<VobSubCue>> tracks(streams);
    uint32_t tracksWithImage = 0;
    std::vector<std::thread> threads;
    for (uint32_t i = 0; i < streams; ++i) {
        threads.emplace_back([&, i] {
            vobSubDecodeStream(*handle, i, *decoders[i], [&](VobSubCue &&cue) {
                std::lock_guard guard(lock);
                if (tracks[i].empty() && ++tracksWithImage == streams)
                    figures.firstImages = watch.elapsed().seconds;
                tracks[i].push_back(std::move(cue));
            });
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    const BenchSupport::Timing timing = watch.elapsed();
    figures.wall = timing.seconds;
    figures.processor = timing.processor;
    figures.kernel = kernelSeconds() - kernelBefore;
    for (const auto &track : tracks)
        figures.cues += track.size();
    return figures;
}

Figures runPeer(const QString &program, const QStringList &arguments)
{
    const BenchSupport::Timing timing = BenchSupport::commandTiming(program, arguments);
    if (timing.failed())
        std::exit(1);
    Figures figures;
    figures.wall = timing.seconds;
    figures.processor = timing.processor;
    return figures;
}

Figures median(std::vector<Figures> runs)
{
    std::sort(runs.begin(), runs.end(), [](const Figures &a, const Figures &b) { return a.wall < b.wall; });
    return runs[runs.size() / 2];
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = TestSupport::fixtureFolder() + "/vobsub-bench";
    QDir().mkpath(folder);
    const std::string base = (folder + "/movie").toStdString();
    if (!QFileInfo::exists(folder + "/movie.sub")) {
        const VobSubWriter::Set set = VobSubWriter::movieSet({"en", "de"}, kEventsPerLanguage, kLengthMs);
        if (!VobSubWriter::writeSet(set, base)) {
            std::fprintf(stderr, "vobsub_load_bench: cannot write %s\n", base.c_str());
            return 1;
        }
    }
    std::printf("VobSub set: %u events in each of 2 languages over 2 hours, %.1f MB packet file\n",
                kEventsPerLanguage, double(QFileInfo(folder + "/movie.sub").size()) / 1e6);

    // This ffmpeg has no null subtitle encoder, so the named command
    // "ffmpeg -v error -i F.idx -map 0:s:0 -f null -" cannot run as it
    // stands: the peers are ffmpeg decoding every picture and coding it
    // again as a DVD subtitle, and ffprobe decoding every picture.
    const QString idx = folder + "/movie.idx";
    const QStringList ffmpeg = {"-v", "error", "-i", idx, "-map", "0:s:0", "-c:s", "dvdsub", "-f", "null", "-"};
    const QStringList ffmpegBoth = {"-v",    "error", "-i",     idx,    "-map", "0:s:0", "-map",
                                    "0:s:1", "-c:s",  "dvdsub", "-f",   "null", "-"};
    const QStringList ffprobe = {"-v", "error", "-select_streams", "s:0", "-show_frames", idx};
    std::vector<Figures> ours, oursFirst, ffmpegRuns, ffmpegBothRuns, ffprobeRuns;
    for (int run = 0; run < kRuns; ++run) {
        ours.push_back(loadOurs(base, false));
        oursFirst.push_back(loadOurs(base, true));
        ffmpegRuns.push_back(runPeer("ffmpeg", ffmpeg));
        ffmpegBothRuns.push_back(runPeer("ffmpeg", ffmpegBoth));
        ffprobeRuns.push_back(runPeer("ffprobe", ffprobe));
    }
    const Figures both = median(ours);
    const Figures first = median(oursFirst);
    std::printf("zelvik, both languages to the last image: wall %.3f s, processor %.3f s (kernel %.3f s), %zu cues\n",
                both.wall, both.processor, both.kernel, both.cues);
    std::printf("zelvik, first image of every track after %.1f ms (goal: under 100 ms)\n", both.firstImages * 1000);
    std::printf("zelvik, first language only: wall %.3f s, processor %.3f s (kernel %.3f s), %zu cues\n", first.wall,
                first.processor, first.kernel, first.cues);
    struct Peer {
        QString command;
        std::vector<Figures> runs;
        bool bothLanguages;
    };
    const Peer peers[] = {{"ffmpeg " + ffmpeg.join(' '), ffmpegRuns, false},
                          {"ffmpeg " + ffmpegBoth.join(' '), ffmpegBothRuns, true},
                          {"ffprobe " + ffprobe.join(' '), ffprobeRuns, false}};
    for (const Peer &peer : peers) {
        const Figures b = median(peer.runs);
        std::printf("%s (%s): wall %.3f s, processor %.3f s\n", qPrintable(QString(peer.command).replace(idx, "F.idx")),
                    peer.bothLanguages ? "both languages" : "first language only", b.wall, b.processor);
        std::printf("  ratio zelvik (both languages)/peer: wall %.2f, processor %.2f (goal: 1.00 or less)\n",
                    both.wall / b.wall, both.processor / b.processor);
        if (!peer.bothLanguages)
            std::printf("  ratio zelvik (first language)/peer: wall %.2f, processor %.2f\n", first.wall / b.wall,
                        first.processor / b.processor);
    }
    return 0;
}
