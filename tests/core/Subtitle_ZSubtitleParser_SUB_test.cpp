#include "Subtitle/ZSubtitleParser_SUB.h"

#include "Platform/Localization.h"
#include "RarWriter.h"
#include "VobSubWriter.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kParseTimeoutMs = 30000;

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

VobSubWriter::Set setOf(const std::vector<std::string> &languages, std::vector<VobSubWriter::Event> events)
{
    VobSubWriter::Set set;
    set.palette[1] = 0xffffff;
    set.languages = languages;
    set.events = std::move(events);
    return set;
}

struct Parsed {
    std::unique_ptr<ZSubtitleParser_SUB> parser;
    std::optional<ZSubtitleList> tracks;
};

Parsed parse(const QString &path)
{
    Parsed parsed;
    parsed.parser = std::make_unique<ZSubtitleParser_SUB>(QUrl::fromLocalFile(path));
    parsed.tracks = parsed.parser->parseWithOptions({}, nullptr);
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

}

TEST(ZSubtitleParser_SUB, OneTrackPerLanguageInStreamOrder)
{
    QTemporaryDir dir;
    const QString base = dir.path() + "/film";
    const auto picture = VobSubWriter::glyphPicture(200, 30, 1);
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
    // A display cue and a stop cue per event.
    EXPECT_EQ(en.itemCount(), 4);
    EXPECT_EQ(de.itemCount(), 2);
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
    ASSERT_EQ(times.size(), 3u);
    EXPECT_FLOAT_EQ(times[0].first, 10.0f);
    EXPECT_FLOAT_EQ(times[0].second, 11.991f);
    EXPECT_FLOAT_EQ(times[1].first, 11.991f);
    EXPECT_FLOAT_EQ(times[1].second, 11.991f);
    // Without a stop command the picture is shown for two seconds.
    EXPECT_FLOAT_EQ(times[2].first, 20.0f);
    EXPECT_FLOAT_EQ(times[2].second, 22.0f);
}

TEST(ZSubtitleParser_SUB, ImageKeepsTheVisibleColumnsAndItsPlaceOnTheFrame)
{
    QTemporaryDir dir;
    const QString base = dir.path() + "/columns";
    VobSubWriter::Picture picture;
    picture.width = 500;
    picture.height = 20;
    picture.pixels.assign(500 * 20, 0);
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
    ASSERT_TRUE(VobSubWriter::writeSet(setOf({"en"}, {event(0, 1000, 500, picture), event(2, 2000, 500, picture)}),
                                       base.toStdString()));
    Parsed parsed = parse(base + ".sub");
    ASSERT_TRUE(parsed.tracks);
    ASSERT_EQ(parsed.tracks->size(), 2u);
    EXPECT_EQ(parsed.tracks->at(1)->name(), ZLocalized("Unnamed"));
    EXPECT_EQ(parsed.tracks->at(1)->itemCount(), 2);
}

TEST(ZSubtitleParser_SUB, SetInsideItsArchiveIsParsed)
{
    QTemporaryDir dir;
    const std::string base = (dir.path() + "/packed").toStdString();
    const auto set = setOf({"en", "de"}, {event(0, 1000, 500, VobSubWriter::glyphPicture(200, 30, 4)),
                                          event(1, 1000, 500, VobSubWriter::glyphPicture(200, 30, 5))});
    std::vector<uint64_t> positions;
    std::vector<uint8_t> packets = VobSubWriter::programStream(set, positions);
    const std::string index = VobSubWriter::indexText(set, positions);
    ASSERT_TRUE(RarWriter::writeFile(base + ".rar",
                                     RarWriter::storedArchive({{"packed.idx", {index.begin(), index.end()}},
                                                               {"packed.sub", std::move(packets)}})));
    Parsed parsed = parse(QString::fromStdString(base + ".rar"));
    ASSERT_TRUE(parsed.tracks);
    ASSERT_EQ(parsed.tracks->size(), 2u);
    EXPECT_EQ(parsed.tracks->at(1)->name(), "de");
    EXPECT_EQ(parsed.tracks->at(1)->itemCount(), 2);
}

TEST(ZSubtitleParser_SUB, SetThatCannotBeOpenedGivesNone)
{
    QTemporaryDir dir;
    ZSubtitleParser_SUB parser(QUrl::fromLocalFile(dir.path() + "/missing.sub"));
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
    ZSubtitlePtr track;
    {
        ZSubtitleParser_SUB parser(QUrl::fromLocalFile(base + ".sub"));
        auto tracks = parser.parseWithOptions({}, nullptr);
        ASSERT_TRUE(tracks && tracks->size() == 1);
        track = tracks->front();
    }
    // The stream's thread keeps the set open and fills the track.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return track->itemCount() == 400; }, kParseTimeoutMs));
}

TEST(ZSubtitleParser_SUB, TextSubFilesAreNotPacketFiles)
{
    QTemporaryDir dir;
    QFile text(dir.path() + "/micro.sub");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("{1}{25}Hello\n");
    text.close();
    EXPECT_FALSE(ZSubtitleParser_SUB::isVobSubPacketFile(text.fileName()));
    const std::string base = (dir.path() + "/pictures").toStdString();
    ASSERT_TRUE(VobSubWriter::writeSet(setOf({"en"}, {event(0, 1000, 500, VobSubWriter::glyphPicture(100, 20, 1))}), base));
    EXPECT_TRUE(ZSubtitleParser_SUB::isVobSubPacketFile(QString::fromStdString(base + ".sub")));
}
