// Times reading the subtitle tracks of a 2-hour Matroska movie with three
// SubRip tracks of 2,000 cues each (made with ffmpeg from generated SubRip
// files and a tiny video, cached in the build folder): how soon the caller
// has the tracks, and how soon the background read posts DidLoad; in the
// same run `ffmpeg -v error -i F -map 0:s:0 -f srt -y /dev/null`, the
// extraction of one track. Runs the two in pairs, one after the other, so
// that load from elsewhere on the machine falls on both alike; prints wall
// and processor time, peak memory and the ratios. Pin it to two cores
// (taskset -c 2,3): the peer inherits the affinity.
#include "Subtitle/ZSubtitleParser_MKV.h"
#include "support/ProcessorTime.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <time.h>
#include <vector>

namespace {

constexpr int kRuns = 5;
constexpr int kTracks = 3;
constexpr int kCues = 2000;

double processorSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

QString timeText(double seconds)
{
    const int ms = int(seconds * 1000 + 0.5);
    return QString::asprintf("%02d:%02d:%02d,%03d", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
}

QString benchMovie()
{
    const QString folder = TestSupport::fixtureFolder();
    const QString movie = folder + "/bench-subtitles-2h.mkv";
    if (QFile::exists(movie))
        return movie;
    QStringList arguments{"-v", "error", "-y", "-f", "lavfi", "-i", "color=s=16x16:r=1:d=7200"};
    for (int t = 0; t < kTracks; ++t) {
        const QString path = folder + QString("/bench-subtitles-%1.srt").arg(t);
        QFile srt(path);
        if (!srt.open(QIODevice::WriteOnly))
            return {};
        for (int c = 0; c < kCues; ++c) {
            const double begin = c * 3.6 + t * 0.2;
            srt.write(QString("%1\n%2 --> %3\nCue %1 of track %4, a line of ordinary length\n\n")
                          .arg(c + 1).arg(timeText(begin), timeText(begin + 2)).arg(t).toUtf8());
        }
        srt.close();
        arguments << "-i" << path;
    }
    for (int i = 0; i <= kTracks; ++i)
        arguments << "-map" << QString::number(i);
    arguments << "-c:v" << "mpeg4" << "-c:s" << "copy" << movie + ".part.mkv";
    if (!TestSupport::runProgram("ffmpeg", arguments, nullptr, 600000))
        return {};
    QFile::rename(movie + ".part.mkv", movie);
    return movie;
}

struct Times {
    double tracks = 0;     // wall, until parseWithOptions returned
    double wall = 0;       // until DidLoad
    double processor = 0;  // the whole process until DidLoad
    long peakKiB = 0;      // the most memory held resident
};

Times readOnce(const QString &movie, size_t *trackCount, size_t *cueCount)
{
    ZSubtitleParser_MKV parser(QUrl::fromLocalFile(movie));
    Times times;
    const double processor = processorSeconds();
    QElapsedTimer wall;
    wall.start();
    const std::optional<ZSubtitleList> tracks = parser.parseWithOptions({}, nullptr);
    times.tracks = wall.nsecsElapsed() / 1e9;
    parser.waitUntilLoaded(600000);
    times.wall = wall.nsecsElapsed() / 1e9;
    times.processor = processorSeconds() - processor;
    times.peakKiB = TestSupport::peakResidentKiB();
    *trackCount = tracks ? tracks->size() : 0;
    *cueCount = 0;
    if (tracks)
        for (const ZSubtitlePtr &track : *tracks)
            *cueCount += size_t(track->itemCount());
    return times;
}

Times timeFfmpeg(const QString &movie)
{
    const TestSupport::CommandTiming timing = TestSupport::timeCommand(
        "ffmpeg", {"-v", "error", "-i", movie, "-map", "0:s:0", "-f", "srt", "-y", "/dev/null"});
    Times times;
    times.wall = timing.seconds;
    times.processor = timing.processor;
    times.peakKiB = timing.peakKiB;
    return times;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}

int main()
{
    const QString movie = benchMovie();
    if (movie.isEmpty()) {
        std::fprintf(stderr, "could not make the Matroska movie with ffmpeg\n");
        return 1;
    }
    std::vector<double> tracks, wall, processor, peerWall, peerProcessor, wallRatio, processorRatio;
    long peak = 0, peerPeak = 0;
    size_t trackCount = 0;
    size_t cueCount = 0;
    for (int run = 0; run < kRuns; ++run) {
        const Times ours = readOnce(movie, &trackCount, &cueCount);
        const Times peer = timeFfmpeg(movie);
        if (peer.wall < 0) {
            std::fprintf(stderr, "ffmpeg could not extract the track\n");
            return 1;
        }
        tracks.push_back(ours.tracks);
        wall.push_back(ours.wall);
        processor.push_back(ours.processor);
        peerWall.push_back(peer.wall);
        peerProcessor.push_back(peer.processor);
        wallRatio.push_back(ours.wall / peer.wall);
        processorRatio.push_back(ours.processor / peer.processor);
        peak = std::max(peak, ours.peakKiB);
        peerPeak = std::max(peerPeak, peer.peakKiB);
        std::printf("  pair %d: ours %.2f ms wall, %.2f ms processor; ffmpeg %.2f ms wall, %.2f ms processor; "
                    "ratio %.2f wall, %.2f processor\n",
                    run + 1, ours.wall * 1000, ours.processor * 1000, peer.wall * 1000, peer.processor * 1000,
                    wallRatio.back(), processorRatio.back());
    }
    std::printf("Matroska subtitles: %zu tracks, %zu cues, 2 hours (median of %d runs)\n", trackCount, cueCount, kRuns);
    std::printf("  tracks returned:        %8.2f ms (goal: under 50 ms)\n", median(tracks) * 1000);
    std::printf("  all cues read (DidLoad): %8.2f ms wall, %8.2f ms processor\n", median(wall) * 1000,
                median(processor) * 1000);
    std::printf("  ffmpeg, one track:      %8.2f ms wall, %8.2f ms processor\n", median(peerWall) * 1000,
                median(peerProcessor) * 1000);
    std::printf("  ratio ours/ffmpeg:      %8.2f wall, %8.2f processor (medians of the pairs' ratios; goal: 1 or "
                "less)\n",
                median(wallRatio), median(processorRatio));
    std::printf("  peak memory:            %8.1f MB ours, %8.1f MB ffmpeg\n", double(peak) / 1024,
                double(peerPeak) / 1024);
    return 0;
}
