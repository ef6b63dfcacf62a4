// The program's memory while it plays 1080p: the program itself is started
// on a movie, once with each engine, and after 25 s of playback its peak
// memory (VmHWM), its processor time and its largest anonymous mappings are
// read from /proc before it is ended. The FFmpeg engine plays the two-camera
// H.264 recording (AVI, 1920x1080 and 1280x720); the system-player engine an
// H.264/AAC MP4 of 1920x1080. Each run is paired with its peer playing the
// same 25 s at the movie's pace, right after it, so that load from elsewhere
// on the machine falls on both alike: `ffmpeg -re` decoding every stream,
// and `gst-launch-1.0 playbin` with synchronised fake sinks. Prints both
// sides and the ratios of wall time, processor time and peak memory; when the
// median peak misses the engine's goal, where the memory of the last run
// went: its largest anonymous mappings and the files it holds resident. Run it
// under xvfb-run with SDL_AUDIODRIVER=dummy, pinned to two cores (taskset
// -c 2,3; the program and the peers inherit the affinity). Arguments, each
// optional: the number of pairs (5), the engine ("ffmpeg" or "system"; both
// unless given) and the program to start (this build's), so that two builds
// can be measured pair by pair.
#include "Platform/UserDefaults.h"
#include "Shared/ZelvikSettings.h"
#include "support/BenchRecording.h"
#include "support/BenchTiming.h"
#include "support/MovieFixtures.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <map>
#include <unistd.h>
#include <vector>

namespace {

using BenchSupport::Timing;

constexpr int playSeconds = 25;

struct Engine {
    const char *key;  // its name on the command line
    const char *name;
    int decoder;
    QString movie;
    double goalMB;  // the most peak memory it should take
};

QString soundMovie()
{
    return TestSupport::ffmpegFixture(
        "bench-1080p-h264-aac-60s.mp4",
        {"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30:duration=60", "-f", "lavfi", "-i",
         "sine=frequency=440:sample_rate=48000:duration=60", "-map", "0", "-map", "1", "-c:v", "libx264", "-preset",
         "veryfast", "-g", "30", "-pix_fmt", "yuv420p", "-b:v", "8M", "-c:a", "aac", "-ac", "2", "-b:a", "128k"});
}

// A field of /proc/PID/status in KiB, 0 when missing.
long statusKiB(const QByteArray &status, const char *field)
{
    const QRegularExpression pattern(QStringLiteral("^%1:\\s+(\\d+) kB").arg(field),
                                     QRegularExpression::MultilineOption);
    return pattern.match(QString::fromLatin1(status)).captured(1).toLong();
}

double processProcessorSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // After the name: state, then utime and stime are the 12th and 13th.
    return fields.size() < 13 ? 0 : (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// A mapping of the process, or a file's mappings together.
struct Mapping {
    QString name;  // the file's name, "[heap]", or "" for anonymous memory
    long sizeKiB = 0, residentKiB = 0;
};

std::vector<Mapping> byResidentSize(std::vector<Mapping> mappings, size_t count)
{
    std::sort(mappings.begin(), mappings.end(),
              [](const Mapping &a, const Mapping &b) { return a.residentKiB > b.residentKiB; });
    mappings.resize(std::min(count, mappings.size()));
    return mappings;
}

// The process's mappings from /proc/PID/smaps, anonymous memory (with the
// heap) and files apart: each anonymous mapping by itself, and each file's
// mappings (code, data, relocations) summed.
struct Mappings {
    std::vector<Mapping> anonymous, files;
};

Mappings mappingsOf(qint64 pid)
{
    QFile smaps(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (!smaps.open(QIODevice::ReadOnly))
        return {};
    Mappings mappings;
    std::map<QString, Mapping> files;
    Mapping *current = nullptr;
    static const QRegularExpression head(QStringLiteral("^[0-9a-f]+-[0-9a-f]+ \\S+ \\S+ \\S+ (\\d+)\\s*(.*)$"));
    const auto kibOf = [](const QString &line) { return line.section(u':', 1).trimmed().section(u' ', 0, 0).toLong(); };
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        const QString text = QString::fromLatin1(line);
        if (const QRegularExpressionMatch match = head.match(text); match.hasMatch()) {
            const QString name = match.captured(2).section(u'/', -1);
            if (match.captured(1) == QLatin1String("0") && (name.isEmpty() || name == QLatin1String("[heap]"))) {
                mappings.anonymous.push_back({name, 0, 0});
                current = &mappings.anonymous.back();
            } else {
                current = &files[name];
                current->name = name;
            }
            continue;
        }
        // Sizes add up: a file's mappings are summed.
        if (current && text.startsWith(QLatin1String("Size:")))
            current->sizeKiB += kibOf(text);
        else if (current && text.startsWith(QLatin1String("Rss:")))
            current->residentKiB += kibOf(text);
    }
    for (const auto &[name, file] : files)
        mappings.files.push_back(file);
    return mappings;
}

// "name rss/size" texts in MB, anonymous mappings called "anonymous".
QString describe(const std::vector<Mapping> &mappings)
{
    QStringList texts;
    for (const Mapping &mapping : mappings)
        texts << QStringLiteral("%1 %2/%3")
                     .arg(mapping.name.isEmpty() ? QStringLiteral("anonymous") : mapping.name)
                     .arg(mapping.residentKiB / 1024.0, 0, 'f', 1)
                     .arg(mapping.sizeKiB / 1024.0, 0, 'f', 1);
    return texts.join(QStringLiteral(", "));
}

long residentKiBOf(const std::vector<Mapping> &mappings)
{
    long total = 0;
    for (const Mapping &mapping : mappings)
        total += mapping.residentKiB;
    return total;
}

struct ProgramRun {
    Timing timing;
    long threads = 0;
    Mappings mappings;
};

// The program plays the movie with the engine for playSeconds; its figures
// are read before it is ended.
ProgramRun programRun(const QString &path, const Engine &engine)
{
    QTemporaryDir settings;
    UserDefaults::standard().setStorageFolder(settings.path());
    ZSettings::setDefaultDecoder(engine.decoder, -1);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZELVIK_CONFIG_DIR", settings.path());
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    const BenchSupport::Stopwatch stopwatch;
    program.start(path, {engine.movie});
    if (!program.waitForStarted(10000) || program.waitForFinished(playSeconds * 1000)) {
        std::fprintf(stderr, "the program did not play %s\n", qPrintable(engine.movie));
        return {};
    }
    ProgramRun run;
    QFile status(QStringLiteral("/proc/%1/status").arg(program.processId()));
    const QByteArray text = status.open(QIODevice::ReadOnly) ? status.readAll() : QByteArray();
    run.timing = {stopwatch.elapsed().seconds, processProcessorSeconds(program.processId()),
                  statusKiB(text, "VmHWM")};
    static const QRegularExpression threads(QStringLiteral("^Threads:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    run.threads = threads.match(QString::fromLatin1(text)).captured(1).toLong();
    run.mappings = mappingsOf(program.processId());
    program.terminate();
    if (!program.waitForFinished(10000))
        program.kill();
    return run;
}

Timing peerRun(const Engine &engine)
{
    if (engine.decoder == ZSettings::DecoderFFmpeg)
        return BenchSupport::commandTiming("ffmpeg", {"-re", "-v", "error", "-i", engine.movie, "-t",
                                                      QString::number(playSeconds), "-map", "0", "-f", "null", "-"});
    const QString uri = QString::fromUtf8(QUrl::fromLocalFile(engine.movie).toEncoded());
    return BenchSupport::shellTiming(
        QStringLiteral("timeout -s INT %1 gst-launch-1.0 -q -e playbin uri=%2 video-sink='fakesink sync=true' "
                       "audio-sink='fakesink sync=true' > /dev/null; true")
            .arg(playSeconds)
            .arg(uri));
}

// The goal missed: the largest mappings of the last run, resident at its end.
void printWhereTheMemoryGoes(double goalMB, const Mappings &mappings)
{
    std::printf("  goal %.0f MB missed. Where the memory goes at the end of the last run, MB resident/mapped:\n",
                goalMB);
    std::printf("    anonymous memory %.1f MB in all, largest: %s\n", residentKiBOf(mappings.anonymous) / 1024.0,
                qPrintable(describe(byResidentSize(mappings.anonymous, 8))));
    std::printf("    files (libraries, fonts), shared memory and stacks %.1f MB in all, largest: %s\n",
                residentKiBOf(mappings.files) / 1024.0, qPrintable(describe(byResidentSize(mappings.files, 12))));
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int pairs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    const QString program = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral(ZELVIK_PROGRAM);
    ZSettings::registerZelvikDefaults(QString());
    const Engine engines[] = {{"ffmpeg", "FFmpeg engine, two-camera 1080p H.264 AVI", ZSettings::DecoderFFmpeg,
                               TestSupport::twoCameraRecording(), 180},
                              {"system", "system-player engine, 1080p H.264/AAC MP4", ZSettings::DecoderSystemPlayer,
                               soundMovie(), 220}};
    for (const Engine &engine : engines) {
        if (!only.isEmpty() && only != engine.key)
            continue;
        if (engine.movie.isEmpty())
            return 1;
        std::printf("%s (%s), %d s played by %s, %d pairs:\n", engine.name, qPrintable(engine.movie), playSeconds,
                    qPrintable(program), pairs);
        BenchSupport::printTimingHeader(28);
        std::vector<double> peaks, wallRatios, processorRatios, peakRatios;
        Mappings last;
        for (int pair = 0; pair < pairs; ++pair) {
            const ProgramRun ours = programRun(program, engine);
            const Timing peer = peerRun(engine);
            if (ours.timing.failed() || peer.failed())
                return 1;
            BenchSupport::printTimingRow(28, "  program", ours.timing);
            BenchSupport::printTimingRow(28, "  peer", peer);
            std::printf("    %ld threads; largest anonymous mappings, MB resident/mapped: %s\n", ours.threads,
                        qPrintable(describe(byResidentSize(ours.mappings.anonymous, 6))));
            last = ours.mappings;
            peaks.push_back(double(ours.timing.peakKiB) / 1024);
            wallRatios.push_back(ours.timing.seconds / peer.seconds);
            processorRatios.push_back(ours.timing.processor / peer.processor);
            peakRatios.push_back(double(ours.timing.peakKiB) / double(peer.peakKiB));
        }
        std::printf("  median peak memory %.1f MB; program / peer (medians of the pairs): wall %.2f, processor %.2f, "
                    "peak memory %.2f\n",
                    median(peaks), median(wallRatios), median(processorRatios), median(peakRatios));
        if (median(peaks) > engine.goalMB)
            printWhereTheMemoryGoes(engine.goalMB, last);
        std::printf("\n");
    }
    return 0;
}
