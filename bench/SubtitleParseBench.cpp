// Parses a 50,000-cue SubRip file (italics in every tenth cue, written here)
// into a track, and one of ten times the cues, and times ffmpeg reading the
// first file and writing it as ASS. Prints wall and processor times and
// their ratios.
#include "Shared/TextEncodings.h"
#include "Subtitle/ZSubtitleParser_TXT.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {

// Both times are in seconds. The 1e9 start lets the first std::min take any real run, and it
// doubles as the failure mark: a timing function that gives up returns a default Timing, which
// main recognises by wall >= 1e9.
struct Timing {
    double wall = 1e9;
    double processor = 1e9;
};

// Counts the processor time of all threads of this process, so work a parse hands to another
// thread is included. Only the difference of two readings is of use.
double processSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Sums user and system time over children that have ended and been waited for; a child still
// running adds nothing. A reading is therefore taken only after waitForFinished.
double childrenSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Hours are not wrapped, the smaller units are: 3723004 gives 01:02:03,004.
QString timeText(int milliseconds)
{
    return QString::asprintf("%02d:%02d:%02d,%03d", milliseconds / 3600000, milliseconds / 60000 % 60,
                             milliseconds / 1000 % 60, milliseconds % 1000);
}

bool writeSubRip(const QString &path, int cues)
{
    QByteArray text;
    // A cue with a six-digit number takes 89 bytes, or 96 with italics, about 90 on average, so 92
    // a cue spares the buffer from growing.
    text.reserve(qsizetype(cues) * 92);
    for (int i = 0; i < cues; ++i) {
        // Each cue lasts 500 ms and leaves a 100 ms gap, so none overlap. The last of 500,000
        // begins at 299,999,400 ms, or 83:19:59,400, which also fits an int.
        const int begin = i * 600;  // within the 99 hours of a time line
        QString line = QStringLiteral("Cue %1 says a few words of talk").arg(i + 1);
        if (i % 10 == 0)
            line = QStringLiteral("<i>") + line + QStringLiteral("</i>");
        text += QStringLiteral("%1\n%2 --> %3\n%4\na second line.\n\n")
                    .arg(i + 1)
                    .arg(timeText(begin), timeText(begin + 500), line)
                    .toUtf8();
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The best of three parses.
Timing parseTiming(const QString &path, int expectedCues)
{
    Timing best;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer wall;
        const double processorStart = processSeconds();
        wall.start();
        // A new parser for each run, built inside the timed span, so its construction counts too.
        ZSubtitleParser_TXT parser(QUrl::fromLocalFile(path));
        ZError error;
        const auto tracks = parser.parseWithOptions({{ZSubtitleOptionStringEncoding, TextEncodings::UTF8}}, &error);
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        const double processor = processSeconds() - processorStart;
        // Checked after both clocks are read, so the check costs nothing in the result. A parse
        // that dropped cues would otherwise pass as a fast one.
        if (!tracks || tracks->size() != 1 || tracks->front()->itemCount() != expectedCues) {
            std::fprintf(stderr, "%s: the parse gave no track of %d cues\n", qPrintable(path), expectedCues);
            return {};
        }
        // The two minima are kept apart and may come from different runs.
        best.wall = std::min(best.wall, seconds);
        best.processor = std::min(best.processor, processor);
    }
    return best;
}

// The best of three runs of the peer command.
Timing ffmpegTiming(const QString &path)
{
    Timing best;
    for (int run = 0; run < 3; ++run) {
        QProcess process;
        QElapsedTimer wall;
        const double childrenStart = childrenSeconds();
        wall.start();
        process.start("ffmpeg", {"-v", "error", "-i", path, "-f", "ass", "-y", "/dev/null"});
        // False also when ffmpeg cannot be started, or runs longer than two minutes.
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            std::fprintf(stderr, "ffmpeg failed: %s\n", process.readAllStandardError().constData());
            return {};
        }
        best.wall = std::min(best.wall, double(wall.nsecsElapsed()) / 1e9);
        // The children's total keeps growing from run to run, hence the subtraction.
        best.processor = std::min(best.processor, childrenSeconds() - childrenStart);
    }
    return best;
}

}

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString big = folder.filePath("big.srt");
    const QString huge = folder.filePath("huge.srt");
    const int cues = 50000;
    if (!writeSubRip(big, cues) || !writeSubRip(huge, cues * 10))
        return 1;
    std::printf("big.srt: %d cues, %.1f MB\n", cues, double(QFile(big).size()) / 1e6);

    const Timing ours = parseTiming(big, cues);
    const Timing tenfold = parseTiming(huge, cues * 10);
    const Timing ffmpeg = ffmpegTiming(big);
    // Stops before the ratios, which would mean nothing with a failed timing in them.
    if (ours.wall >= 1e9 || tenfold.wall >= 1e9 || ffmpeg.wall >= 1e9)
        return 1;
    std::printf("parse into a track:  wall %7.1f ms  processor %7.1f ms\n", ours.wall * 1e3, ours.processor * 1e3);
    std::printf("ten times the cues:  wall %7.1f ms  processor %7.1f ms\n", tenfold.wall * 1e3,
                tenfold.processor * 1e3);
    std::printf("ffmpeg -f ass:       wall %7.1f ms  processor %7.1f ms\n", ffmpeg.wall * 1e3,
                ffmpeg.processor * 1e3);
    std::printf("ratio to ffmpeg:     wall %.2f  processor %.2f  (goal at most 0.5)\n", ours.wall / ffmpeg.wall,
                ours.processor / ffmpeg.processor);
    // Parsing in linear time gives about 10x, while quadratic time would tend towards 100x.
    std::printf("10x the cues costs:  wall %.1fx  processor %.1fx  (goal at most 12x)\n", tenfold.wall / ours.wall,
                tenfold.processor / ours.processor);
    return 0;
}
