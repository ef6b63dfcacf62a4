/*
 * Writes small VobSub sets with VobSubWriter into temporary directories, parses them with
 * ZSubtitleParser_SUB and checks the tracks that come back. Parsing has two stages:
 * parseWithOptions returns the track list, while threads go on filling the tracks with cues. Cue
 * counts and times are therefore read only after a wait, which the parse helper does for most
 * tests. Other tests cover how long those threads live, which inputs are refused, and how much
 * memory huge files may cost. One test takes its expected cue times from the ffprobe program,
 * which must be installed.
 */
#include "Subtitle/ZSubtitleParser_SUB.h"

#include "Platform/Localization.h"
#include "RarWriter.h"
#include "VobSubWriter.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <fstream>
#include <sys/resource.h>

namespace {

constexpr int kParseTimeoutMs = 30000;

// Puts each event at (10, 300). The test of the picture's place on the frame adds its own offsets
// to these two numbers, so change them together.
VobSubWriter::Event event(uint32_t stream, uint32_t startMs, uint32_t durationMs,
                          const VobSubWriter::Picture &picture)
{
    VobSubWriter::Event e;
    e.stream = stream;
    e.startMs = startMs;
    e.durationMs = durationMs;
    e.x = 10;
    e.y = 300;
    e.picture = picture;
    return e;
}

// Stream n takes languages[n] as its name. A set may have events for a stream beyond the list,
// which is how a stream without a name is made.
VobSubWriter::Set setOf(const std::vector<std::string> &languages, std::vector<VobSubWriter::Event> events)
{
    VobSubWriter::Set set;
    set.palette[1] = 0xffffff;
    set.languages = languages;
    set.events = std::move(events);
    return set;
}

// Keeps the parser next to its tracks. Members are destroyed in reverse order, so the tracks are
// let go before the parser.
struct Parsed {
    std::unique_ptr<ZSubtitleParser_SUB> parser;
    std::optional<ZSubtitleList> tracks;
};

// Returns once decoding has ended, so the caller may compare cue counts at once. The path may name
// either file of the pair, or an archive that holds both.
Parsed parse(const QString &path)
{
    Parsed parsed;
    parsed.parser = std::make_unique<ZSubtitleParser_SUB>(QUrl::fromLocalFile(path));
    parsed.tracks = parsed.parser->parseWithOptions({}, nullptr);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so compiles
    // only in a void function. After a timeout the caller still gets what was parsed so far.
    EXPECT_TRUE(parsed.parser->waitUntilParsed(kParseTimeoutMs));
    return parsed;
}

std::vector<std::pair<float, float>> timesOf(const ZSubtitle &track)
{
    std::vector<std::pair<float, float>> times;
    for (const ZSubtitleItemPtr &item : track.items())
        times.emplace_back(item->beginTime(), item->endTime());
    return times;
}

// ffprobe's pictures of the set's first stream: begin and end in seconds.
std::vector<std::pair<float, float>> ffprobeTimes(const QString &idx)
{
    QString output;
    EXPECT_TRUE(TestSupport::runProgram("ffprobe", {"-v", "error", "-select_streams", "s:0", "-show_frames",
                                                    "-show_entries", "subtitle=pts,start_display_time,end_display_time",
                                                    "-of", "csv=p=0", idx},
                                        &output));
    std::vector<std::pair<float, float>> times;
    for (const QString &line : output.split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.trimmed().split(',');
        // A row has the fields pts, start and end; rows of any other shape are skipped.
        if (fields.size() != 3)
            continue;
        // The pts is in microseconds and the two display times are milliseconds counted from it:
        // "1000000,0,500" gives 1.0 to 1.5 seconds.
        const double pts = fields[0].toDouble() / 1e6;
        times.emplace_back(float(pts + fields[1].toDouble() / 1000), float(pts + fields[2].toDouble() / 1000));
    }
    return times;
}

// Each picture is one cue, timed as ffprobe times it.
void expectFfprobeCues(const QString &idx)
{
    // A failed ASSERT in this helper leaves only the helper, and the calling test goes on with its
    // next statement.
    const auto theirs = ffprobeTimes(idx);
    // With no pictures from ffprobe there would be nothing to compare against.
    ASSERT_FALSE(theirs.empty()) << idx.toStdString();
    Parsed parsed = parse(idx);
    ASSERT_TRUE(parsed.tracks && !parsed.tracks->empty()) << idx.toStdString();
    const auto ours = timesOf(*parsed.tracks->front());
    // The loop indexes both lists by the size of ours, so the sizes must agree first.
    ASSERT_EQ(ours.size(), theirs.size()) << idx.toStdString();
    for (size_t i = 0; i < ours.size(); ++i) {
        // Ten milliseconds leave room for the different rounding of the two sides.
        EXPECT_NEAR(ours[i].first, theirs[i].first, 0.01) << idx.toStdString() << " cue " << i;
        EXPECT_NEAR(ours[i].second, theirs[i].second, 0.01) << idx.toStdString() << " cue " << i;
    }
}

// This process's peak resident memory in bytes.
uint64_t peakMemory()
{
    // The line reads like "VmHWM:   12345 kB". Cutting six characters drops the label, and stoull
    // skips the blanks and stops before the unit, which is 1024 bytes. Without such a line the
    // result is 0.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoull(line.substr(6)) * 1024;
    return 0;
}

// A sparse file: the head, then nothing up to the size.
void writeSparse(const QString &path, const QByteArray &head, qint64 size)
{
    QFile file(path);
    // WriteOnly empties an existing file, so the head must be in memory before this call.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(head), head.size());
    ASSERT_TRUE(file.resize(size));
}

// 2 GiB is 2,147,483,648, one more than a 32-bit int holds, so the shift has to be done in qint64.
constexpr qint64 kHugeSize = qint64(2) << 30;
// Reading a huge input whole would pass this by far.
constexpr uint64_t kHugeInputMemory = uint64_t(200) << 20;

}

TEST(ZSubtitleParser_SUB, OneTrackPerLanguageInStreamOrder)
{
    QTemporaryDir dir;
    const QString base = dir.path() + "/film";
    const auto picture = VobSubWriter::glyphPicture(200, 30, 1);
    // The streams alternate in the packet file (en, de, en), so the parser has to sort the packets
    // by stream to arrive at two cues and one.
    ASSERT_TRUE(VobSubWriter::writeSet(
        setOf({"en", "de"}, {event(0, 1000, 500, picture), event(1, 1200, 500, picture), event(0, 3000, 500, picture)}),
        base.toStdString()));
    Parsed parsed = parse(base + ".sub");
    ASSERT_TRUE(parsed.tracks);
    ASSERT_EQ(parsed.tracks->size(), 2u);
    const ZSubtitle &en = *parsed.tracks->at(0);
    const ZSubtitle &de = *parsed.tracks->at(1);
    EXPECT_EQ(en.name(), "en");
    EXPECT_EQ(de.name(), "de");
    for (const ZSubtitle *track : {&en, &de}) {
        EXPECT_EQ(track->type(), "VOBSUB");
        EXPECT_EQ(track->trackName(), ZLocalized("External Subtitle"));
        EXPECT_FALSE(track->isEmbedded());
    }
    // One cue per event: its stop ends it and adds none.
    EXPECT_EQ(en.itemCount(), 2);
    EXPECT_EQ(de.itemCount(), 1);
    ASSERT_TRUE(en.itemAt(0)->image());
    EXPECT_EQ(en.itemAt(0)->image()->format(), QImage::Format_RGBA8888);
}

TEST(ZSubtitleParser_SUB, CueTimesFollowTheControlSequences)
{
    QTemporaryDir dir;
    const QString base = dir.path() + "/times";
    const auto picture = VobSubWriter::glyphPicture(200, 30, 2);
    // 2,000 ms is a stop delay of 175 units: 179,200 ticks after 900,000.
    ASSERT_TRUE(VobSubWriter::writeSet(setOf({"en"}, {event(0, 10000, 2000, picture), event(0, 20000, 0, picture)}),
                                       base.toStdString()));
    Parsed parsed = parse(base + ".idx");
    ASSERT_TRUE(parsed.tracks);
    ASSERT_EQ(parsed.tracks->size(), 1u);
    const auto times = timesOf(*parsed.tracks->at(0));
    ASSERT_EQ(times.size(), 2u);
    EXPECT_FLOAT_EQ(times[0].first, 10.0f);
    // The end is 1,079,200 ticks of 90 kHz, or 11.99111 seconds. The comparison allows only a few
    // float steps, so the track must hold the time in whole milliseconds, 11.991.
    EXPECT_FLOAT_EQ(times[0].second, 11.991f);
    // Without a stop command the picture is shown for two seconds.
    EXPECT_FLOAT_EQ(times[1].first, 20.0f);
    EXPECT_FLOAT_EQ(times[1].second, 22.0f);
}

TEST(ZSubtitleParser_SUB, ImageKeepsTheVisibleColumnsAndItsPlaceOnTheFrame)
{
    QTemporaryDir dir;
    const QString base = dir.path() + "/columns";
    VobSubWriter::Picture picture;
    picture.width = 500;
    picture.height = 20;
    picture.pixels.assign(500 * 20, 0);
    // Sets columns 100 to 399 of rows 4 to 15, which leaves a visible block of 300 by 12 inside a
    // picture of 500 by 20.
    for (uint32_t y = 4; y < 16; ++y)
        std::fill_n(picture.pixels.begin() + long(y) * 500 + 100, 300, uint8_t(1));
    ASSERT_TRUE(VobSubWriter::writeSet(setOf({"en"}, {event(0, 1000, 500, picture)}), base.toStdString()));
    Parsed parsed = parse(base + ".sub");
    ASSERT_TRUE(parsed.tracks && parsed.tracks->size() == 1);
    const ZSubtitleItemPtr item = parsed.tracks->at(0)->itemAt(0);
    ASSERT_TRUE(item && item->image());
    EXPECT_EQ(item->image()->size(), QSize(300, 12));
    // The event lies at (10, 300); its visible pixels start 100 columns and
    // 4 rows into it.
    EXPECT_EQ(item->imagePosition(), QPoint(110, 304));
    EXPECT_EQ(parsed.tracks->at(0)->imageFrameSize(), QSize(720, 576));
}

TEST(ZSubtitleParser_SUB, StreamWithoutIndexEntryIsUnnamed)
{
    QTemporaryDir dir;
    const QString base = dir.path() + "/unnamed";
    const auto picture = VobSubWriter::glyphPicture(200, 30, 3);
    // Only stream 0 has a language. Stream 1 has no events and must not appear as an empty track,
    // so stream 2 becomes the second of two tracks.
    ASSERT_TRUE(VobSubWriter::writeSet(setOf({"en"}, {event(0, 1000, 500, picture), event(2, 2000, 500, picture)}),
                                       base.toStdString()));
    Parsed parsed = parse(base + ".sub");
    ASSERT_TRUE(parsed.tracks);
    ASSERT_EQ(parsed.tracks->size(), 2u);
    EXPECT_EQ(parsed.tracks->at(1)->name(), ZLocalized("Unnamed"));
    EXPECT_EQ(parsed.tracks->at(1)->itemCount(), 1);
}

TEST(ZSubtitleParser_SUB, SetInsideItsArchiveIsParsed)
{
    QTemporaryDir dir;
    const std::string base = (dir.path() + "/packed").toStdString();
    const auto set = setOf({"en", "de"}, {event(0, 1000, 500, VobSubWriter::glyphPicture(200, 30, 4)),
                                          event(1, 1000, 500, VobSubWriter::glyphPicture(200, 30, 5))});
    std::vector<uint64_t> positions;
    // This call comes before indexText because it fills in the positions that the index text is
    // made from.
    std::vector<uint8_t> packets = VobSubWriter::programStream(set, positions);
    const std::string index = VobSubWriter::indexText(set, positions);
    // Both entries share the base name "packed", and the parser is given only the archive's path.
    ASSERT_TRUE(RarWriter::writeFile(base + ".rar",
                                     RarWriter::storedArchive({{"packed.idx", {index.begin(), index.end()}},
                                                               {"packed.sub", std::move(packets)}})));
    Parsed parsed = parse(QString::fromStdString(base + ".rar"));
    ASSERT_TRUE(parsed.tracks);
    ASSERT_EQ(parsed.tracks->size(), 2u);
    EXPECT_EQ(parsed.tracks->at(1)->name(), "de");
    EXPECT_EQ(parsed.tracks->at(1)->itemCount(), 1);
}

TEST(ZSubtitleParser_SUB, SetThatCannotBeOpenedGivesNone)
{
    QTemporaryDir dir;
    ZSubtitleParser_SUB parser(QUrl::fromLocalFile(dir.path() + "/missing.sub"));
    // The result is an empty optional, not an empty list, and a null error pointer is accepted.
    EXPECT_FALSE(parser.parseWithOptions({}, nullptr));
}

TEST(ZSubtitleParser_SUB, TracksOutliveTheParser)
{
    QTemporaryDir dir;
    const QString base = dir.path() + "/long";
    std::vector<VobSubWriter::Event> events;
    for (uint32_t i = 0; i < 200; ++i)
        events.push_back(event(0, 1000 + i * 1000, 500, VobSubWriter::glyphPicture(300, 40, i)));
    ASSERT_TRUE(VobSubWriter::writeSet(setOf({"en"}, std::move(events)), base.toStdString()));
    // Declared outside the block so that it is the only thing kept when the parser and the track
    // list are destroyed.
    ZSubtitlePtr track;
    {
        ZSubtitleParser_SUB parser(QUrl::fromLocalFile(base + ".sub"));
        auto tracks = parser.parseWithOptions({}, nullptr);
        ASSERT_TRUE(tracks && tracks->size() == 1);
        track = tracks->front();
    }
    // The stream's thread keeps the set open and fills the track.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return track->itemCount() == 200; }, kParseTimeoutMs));
}

TEST(ZSubtitleParser_SUB, TextSubFilesAreNotPacketFiles)
{
    QTemporaryDir dir;
    QFile text(dir.path() + "/micro.sub");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("{1}{25}Hello\n");
    // Closing writes the buffered text to disk before the check opens the file by name.
    text.close();
    // Both kinds of file end in .sub, so the answer has to come from the content.
    EXPECT_FALSE(ZSubtitleParser_SUB::isVobSubPacketFile(text.fileName()));
    const std::string base = (dir.path() + "/pictures").toStdString();
    ASSERT_TRUE(VobSubWriter::writeSet(setOf({"en"}, {event(0, 1000, 500, VobSubWriter::glyphPicture(100, 20, 1))}), base));
    EXPECT_TRUE(ZSubtitleParser_SUB::isVobSubPacketFile(QString::fromStdString(base + ".sub")));
}

TEST(ZSubtitleParser_SUB, EachPictureIsOneCueAsFfprobeFindsIt)
{
    const QString corpus = QStringLiteral(ZELVIK_SOURCE_DIR "/../shared/corpus/subtitles/vobsub");
    // The corpus is optional. Without it the test does not fail, and the set generated below is
    // still compared.
    if (QDir(corpus).exists()) {
        for (const char *name : {"example", "tiny"})
            expectFfprobeCues(corpus + "/" + name + ".idx");
    } else {
        std::printf("no VobSub corpus at %s: only the generated set is compared\n", qPrintable(corpus));
    }
    QTemporaryDir dir;
    const QString base = dir.path() + "/made";
    // Cues begin 1,500 ms apart and last 400 to 900 ms, so each ends before the next begins: the
    // last runs from 8,500 to 9,400 ms.
    std::vector<VobSubWriter::Event> events;
    for (uint32_t i = 0; i < 6; ++i)
        events.push_back(event(0, 1000 + i * 1500, 400 + 100 * i, VobSubWriter::glyphPicture(200, 30, i)));
    ASSERT_TRUE(VobSubWriter::writeSet(setOf({"en"}, std::move(events)), base.toStdString()));
    expectFfprobeCues(base + ".idx");
}

// The set's threads stop when its tracks are let go, at once, though the
// set is far from decoded.
TEST(ZSubtitleParser_SUB, StopDecodingEndsTheThreadsOfTheSet)
{
    QTemporaryDir dir;
    const QString base = dir.path() + "/large";
    ASSERT_TRUE(VobSubWriter::writeSet(VobSubWriter::movieSet({"en", "de"}, 3000, 2 * 60 * 60 * 1000),
                                       base.toStdString()));
    ZSubtitleParser_SUB parser(QUrl::fromLocalFile(base + ".sub"));
    // Parsed without the parse helper, which would wait for decoding to end and leave nothing to
    // stop.
    const std::optional<ZSubtitleList> tracks = parser.parseWithOptions({}, nullptr);
    ASSERT_TRUE(tracks && tracks->size() == 2);
    QElapsedTimer stopping;
    stopping.start();
    ZSubtitleParser_SUB::stopDecoding(*tracks);
    EXPECT_LT(stopping.elapsed(), 1000);
    // A timeout of 0 gives no time to catch up, so decoding must already be over when stopDecoding
    // returns.
    EXPECT_TRUE(parser.waitUntilParsed(0));
    // The count is static and not tied to this parser, so threads left over from another set in
    // the process would show up here too.
    EXPECT_EQ(ZSubtitleParser_SUB::runningThreadCount(), 0u);
}

TEST(ZSubtitleParser_SUB, IndexBeyondItsLimitIsRefusedUnread)
{
    QTemporaryDir dir;
    const QString base = dir.path() + "/huge";
    const auto set = setOf({"en"}, {event(0, 1000, 500, VobSubWriter::glyphPicture(100, 20, 1))});
    ASSERT_TRUE(VobSubWriter::writeSet(set, base.toStdString()));
    const QByteArray index = TestSupport::readFileBytes(base + ".idx");
    // The file still begins with the valid index, so its size is the only thing wrong with it.
    writeSparse(base + ".idx", index, kHugeSize);
    // The peak is a high-water mark: the difference taken later counts only growth beyond the
    // highest use so far, not memory in use at that moment.
    const uint64_t before = peakMemory();
    ZSubtitleParser_SUB parser(QUrl::fromLocalFile(base + ".sub"));
    ZError error;
    EXPECT_FALSE(parser.parseWithOptions({}, &error));
    EXPECT_TRUE(error.description.contains("index larger than 16 MB")) << error.description.toStdString();
    EXPECT_LT(peakMemory() - before, kHugeInputMemory);
}

// A packet file of a few packs and then nothing up to 2 GiB: the packs the
// index names are read, the rest is not.
TEST(ZSubtitleParser_SUB, HugePacketFileIsReadByItsPacksNotWhole)
{
    QTemporaryDir dir;
    const QString base = dir.path() + "/sparse";
    const auto set = setOf({"en"}, {event(0, 1000, 500, VobSubWriter::glyphPicture(100, 20, 1)),
                                    event(0, 3000, 500, VobSubWriter::glyphPicture(100, 20, 2))});
    ASSERT_TRUE(VobSubWriter::writeSet(set, base.toStdString()));
    // The argument is evaluated first, so the packets are read before writeSparse opens the same
    // file and empties it.
    writeSparse(base + ".sub", TestSupport::readFileBytes(base + ".sub"), kHugeSize);
    const uint64_t before = peakMemory();
    Parsed parsed = parse(base + ".sub");
    ASSERT_TRUE(parsed.tracks && parsed.tracks->size() == 1);
    // Both real events are found, and the empty rest of the file adds no cue.
    EXPECT_EQ(parsed.tracks->front()->itemCount(), 2);
    EXPECT_LT(peakMemory() - before, kHugeInputMemory);
}
