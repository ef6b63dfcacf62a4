// Loads a two-hour VobSub set (two languages, written by our own run-length
// encoder) and makes every picture's image once, as the render thread makes
// each cue's image when it comes due, and compares with ffmpeg decoding
// every picture (and coding it again as a DVD subtitle, as this ffmpeg has no
// null subtitle encoder). Each side runs as a process of its own, pinned as
// the benchmark is pinned, and is measured by the kernel: wall time,
// processor time and peak memory, in pairs (ours, then the peer's), so that
// a load from other work on the machine falls on both.
#include "Subtitle/VobSubCues.h"
#include "Subtitle/ZSubtitleParser_SUB.h"

#include "VobSubWriter.h"
#include "support/ProgramRun.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kEventsPerLanguage = 1500;
constexpr uint32_t kLengthMs = 2 * 60 * 60 * 1000;
constexpr int kPairs = 5;
constexpr int kParseTimeoutMs = 600000;

// A sum over the image's bytes, so that making it cannot be left out.
uint64_t checksum(const QImage &image)
{
    return image.isNull() ? 0 : uint64_t(image.constBits()[image.sizeInBytes() / 2]) + uint64_t(image.width());
}

// Both languages through the parser, as the program loads them: one thread
// per language fills its track; then every cue's image is made once.
int loadBoth(const QString &base)
{
    const auto start = std::chrono::steady_clock::now();
    ZSubtitleParser_SUB parser(QUrl::fromLocalFile(base + ".sub"));
    const std::optional<ZSubtitleList> tracks = parser.parseWithOptions({}, nullptr);
    if (!tracks || tracks->size() != 2 || !parser.waitUntilParsed(kParseTimeoutMs))
        return 1;
    const double loaded = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    uint64_t sum = 0;
    size_t cues = 0;
    for (const ZSubtitlePtr &track : *tracks) {
        for (const ZSubtitleItemPtr &item : track->items()) {
            sum += checksum(item->image().value_or(QImage()));
            ++cues;
        }
    }
    std::printf("%zu cues, loaded in %.3f s, checksum %llu\n", cues, loaded, static_cast<unsigned long long>(sum));
    return 0;
}

// The first language alone: its packets through one decoder, every picture
// made into its image.
int loadFirst(const QString &base)
{
    std::unique_ptr<spudec> decoder;
    std::unique_ptr<vsub_handle> handle = vsub_open(base.toStdString(), nullptr, 0, &decoder);
    if (!handle || !decoder)
        return 1;
    uint64_t sum = 0;
    size_t cues = 0;
    std::vector<VobSubCue> kept;
    vobSubDecodeStream(*handle, 0, *decoder, [&](VobSubCue &&cue) { kept.push_back(std::move(cue)); });
    for (const VobSubCue &cue : kept) {
        sum += checksum(cue.picture->image());
        ++cues;
    }
    std::printf("%zu cues, checksum %llu\n", cues, static_cast<unsigned long long>(sum));
    return 0;
}

std::string firstLine(const std::string &text)
{
    return text.substr(0, text.find('\n'));
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--both") == 0)
        return loadBoth(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--first") == 0)
        return loadFirst(QString::fromLocal8Bit(argv[2]));

    const QString folder = TestSupport::fixtureFolder() + "/vobsub-bench";
    QDir().mkpath(folder);
    const QString base = folder + "/movie";
    if (!QFileInfo::exists(base + ".sub")) {
        const VobSubWriter::Set set = VobSubWriter::movieSet({"en", "de"}, kEventsPerLanguage, kLengthMs);
        if (!VobSubWriter::writeSet(set, base.toStdString())) {
            std::fprintf(stderr, "vobsub_load_bench: cannot write %s\n", qPrintable(base));
            return 1;
        }
    }
    std::printf("VobSub set: %u events in each of 2 languages over 2 hours, %.1f MB packet file\n",
                kEventsPerLanguage, double(QFileInfo(base + ".sub").size()) / 1e6);
    std::printf("%d pairs, each side a process of its own, ours then the peer's; medians by wall time, "
                "peak memory the largest\n",
                kPairs);

    const std::string self = BenchSupport::thisProgram();
    const std::string idx = (base + ".idx").toStdString();
    const std::vector<std::string> ffmpegFirst = {"ffmpeg", "-v", "error", "-i", idx, "-map", "0:s:0",
                                                  "-c:s", "dvdsub", "-f", "null", "-"};
    const std::vector<std::string> ffmpegBoth = {"ffmpeg", "-v", "error", "-i", idx, "-map", "0:s:0", "-map",
                                                 "0:s:1", "-c:s", "dvdsub", "-f", "null", "-"};
    std::vector<BenchSupport::ProgramRun> oursBoth, oursFirst, peerFirst, peerBoth;
    for (int pair = 0; pair < kPairs; ++pair) {
        oursFirst.push_back(BenchSupport::runProgram({self, "--first", base.toStdString()}));
        peerFirst.push_back(BenchSupport::runProgram(ffmpegFirst));
        oursBoth.push_back(BenchSupport::runProgram({self, "--both", base.toStdString()}));
        peerBoth.push_back(BenchSupport::runProgram(ffmpegBoth));
        for (const auto *runs : {&oursFirst, &peerFirst, &oursBoth, &peerBoth})
            if (runs->back().failed())
                return 1;
        std::printf("pair %d: first language %.3f s against %.3f s; both %.3f s against %.3f s\n", pair + 1,
                    oursFirst.back().seconds, peerFirst.back().seconds, oursBoth.back().seconds,
                    peerBoth.back().seconds);
    }
    const BenchSupport::ProgramRun first = BenchSupport::medianRun(oursFirst);
    const BenchSupport::ProgramRun both = BenchSupport::medianRun(oursBoth);
    const BenchSupport::ProgramRun ffFirst = BenchSupport::medianRun(peerFirst);
    const BenchSupport::ProgramRun ffBoth = BenchSupport::medianRun(peerBoth);
    std::printf("zelvik, first language (%s)", firstLine(first.output).c_str());
    BenchSupport::printRun("", first);
    std::printf("ffmpeg -c:s dvdsub, first language");
    BenchSupport::printRun("", ffFirst);
    BenchSupport::printRunRatios("zelvik/ffmpeg, one language (goal: 1.00 or less)", first, ffFirst);
    std::printf("zelvik, both languages through the parser (%s)", firstLine(both.output).c_str());
    BenchSupport::printRun("", both);
    std::printf("ffmpeg -c:s dvdsub, both languages");
    BenchSupport::printRun("", ffBoth);
    BenchSupport::printRunRatios("zelvik/ffmpeg, both languages", both, ffBoth);
    BenchSupport::printRunRatios("zelvik both/ffmpeg one (goal: 2.00 or less, 1.00 per language)", both, ffFirst);
    std::printf("zelvik's peak memory for both languages: %.1f MB (goal: 200 MB or less)\n", both.peakMB);
    return 0;
}
