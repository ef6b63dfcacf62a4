// Opens huge VobSub inputs, made here and not kept: a 2 GiB packet file
// whose first packs are a real set and the rest a hole, a 2 GiB index with a
// real head, a 2 GiB archive whose packet file entry claims nearly all of
// it, and a real set in an archive padded out to 2 GiB (a damaged archive:
// the walk of its blocks meets no block after the set). Each is opened in a
// process of its own through the VobSub parser, as the program opens a
// subtitle file; printed beside the file's size: the open time (until every
// track is filled or the open fails), the time to stop the decoding as a
// close or quit does, the peak memory, and what the open gave.
#include "Subtitle/ZSubtitleParser_SUB.h"

#include "RarWriter.h"
#include "VobSubWriter.h"
#include "support/ProgramRun.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

constexpr qint64 kHugeSize = qint64(2) << 30;
constexpr int kParseTimeoutMs = 600000;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The child's side: opens the file and prints "open S s, stop S s, RESULT".
int openAndStop(const QString &path)
{
    const auto start = std::chrono::steady_clock::now();
    ZSubtitleParser_SUB parser(QUrl::fromLocalFile(path));
    ZError error;
    const std::optional<ZSubtitleList> tracks = parser.parseWithOptions({}, &error);
    if (tracks)
        parser.waitUntilParsed(kParseTimeoutMs);
    const double open = secondsSince(start);
    const auto stopStart = std::chrono::steady_clock::now();
    if (tracks)
        ZSubtitleParser_SUB::stopDecoding(*tracks);
    const double stop = secondsSince(stopStart);
    int cues = 0;
    for (const ZSubtitlePtr &track : tracks.value_or(ZSubtitleList()))
        cues += track->itemCount();
    if (tracks)
        std::printf("open %.3f s, stop %.3f s, %zu tracks, %d cues\n", open, stop, tracks->size(), cues);
    else
        std::printf("open %.3f s, stop %.3f s, refused: %s\n", open, stop,
                    error.description.isEmpty() ? "no set" : qPrintable(error.description));
    return 0;
}

bool extend(const QString &path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.resize(size);
}

struct Case {
    const char *what;
    QString open;   // the file the parser is given
    QString huge;   // the huge file
};

// Makes the inputs in the folder; false when one cannot be written.
bool makeCases(const QString &folder, std::vector<Case> &cases)
{
    const VobSubWriter::Set set = VobSubWriter::movieSet({"en", "de"}, 20, 60000);
    std::vector<uint64_t> positions;
    std::vector<uint8_t> packets = VobSubWriter::programStream(set, positions);
    const std::string index = VobSubWriter::indexText(set, positions);

    const QString sparseSub = folder + "/sparse-sub";
    if (!VobSubWriter::writeSet(set, sparseSub.toStdString()) || !extend(sparseSub + ".sub", kHugeSize))
        return false;
    cases.push_back({"2 GiB .sub, real packs then a hole", sparseSub + ".sub", sparseSub + ".sub"});

    const QString sparseIdx = folder + "/sparse-idx";
    if (!VobSubWriter::writeSet(set, sparseIdx.toStdString()) || !extend(sparseIdx + ".idx", kHugeSize))
        return false;
    cases.push_back({"2 GiB .idx, a real index then a hole", sparseIdx + ".sub", sparseIdx + ".idx"});

    // The packet file entry claims what the archive's hole holds.
    const QString claimed = folder + "/claimed";
    std::vector<uint8_t> archive = RarWriter::storedArchive(
        {{"claimed.idx", {index.begin(), index.end()}}, {"claimed.sub", packets}});
    const size_t subBlock = 20 + 32 + std::strlen("claimed.idx") + index.size();
    // The claim ends at the archive's end, where the walk of its blocks ends.
    const uint32_t claim = uint32_t(kHugeSize - qint64(subBlock + 32 + std::strlen("claimed.sub")));
    for (size_t at : {subBlock + 7, subBlock + 11})
        for (int i = 0; i < 4; ++i)
            archive[at + size_t(i)] = uint8_t(claim >> (8 * i));
    if (!RarWriter::writeFile((claimed + ".rar").toStdString(), archive) || !extend(claimed + ".rar", kHugeSize))
        return false;
    cases.push_back({"2 GiB .rar, its .sub entry claiming the hole", claimed + ".rar", claimed + ".rar"});

    const QString padded = folder + "/padded";
    if (!RarWriter::writeFile((padded + ".rar").toStdString(),
                              RarWriter::storedArchive({{"padded.idx", {index.begin(), index.end()}},
                                                        {"padded.sub", packets}}))
        || !extend(padded + ".rar", kHugeSize))
        return false;
    cases.push_back({"2 GiB .rar, a real set then a hole", padded + ".rar", padded + ".rar"});
    return true;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--open") == 0)
        return openAndStop(QString::fromLocal8Bit(argv[2]));

    QTemporaryDir folder(TestSupport::fixtureFolder() + "/vobsub-huge-XXXXXX");
    std::vector<Case> cases;
    if (!folder.isValid() || !makeCases(folder.path(), cases)) {
        std::fprintf(stderr, "vobsub_huge_input_bench: cannot write the inputs\n");
        return 1;
    }
    const std::string self = BenchSupport::thisProgram();
    std::printf("Each input opened by a process of its own through the VobSub parser\n");
    for (const Case &c : cases) {
        const BenchSupport::ProgramRun run = BenchSupport::runProgram({self, "--open", c.open.toStdString()});
        if (run.failed())
            return 1;
        std::printf("%s (%.2f GB): %s, wall %.3f s, processor %.3f s, peak %.1f MB\n", c.what,
                    double(QFileInfo(c.huge).size()) / 1e9, run.output.substr(0, run.output.find('\n')).c_str(),
                    run.seconds, run.processor, run.peakMB);
    }
    return 0;
}
