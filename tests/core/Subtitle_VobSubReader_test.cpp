/*
 * Tests the VobSub reader, which joins a text index of times and file positions with a packet file
 * of subtitle payloads. Most sets are made by VobSubWriter and opened with vsub_open; some tests
 * feed the index or packet parser from memory, always the index first, because both fill the same
 * handle. A stream is then rewound and read with vsub_next_packet until it returns a negative
 * value. The corpus sets are compared with the times ffprobe reports. Index times are
 * milliseconds, packet times are ticks of 90 kHz, so the expected values differ by a factor of 90.
 */
#include "Subtitle/VobSubReader.h"

#include "RarWriter.h"
#include "VobSubWriter.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace {

const QString kCorpus = QStringLiteral(ZELVIK_SOURCE_DIR "/../shared/corpus/subtitles/vobsub");

std::vector<uint8_t> bytesOf(const std::string &text)
{
    return {text.begin(), text.end()};
}

// Reads index text without a packet file, so the packets in the handle have a time and a file
// position but no payload.
vsub_handle indexOf(const std::string &text)
{
    vsub_handle handle;
    auto source = vsub_stream_from_memory(bytesOf(text));
    vsubReadIndex(handle, *source);
    return handle;
}

struct Display {
    int64_t startMs = 0;
    int64_t lengthMs = 0;
    bool operator==(const Display &) const = default;
};

// Lets gtest print a failed comparison readably: a display at 1,000 ms lasting 800 ms appears as
// 1000+800.
std::ostream &operator<<(std::ostream &out, const Display &d)
{
    return out << d.startMs << "+" << d.lengthMs;
}

// The subtitles of the first stream as ffprobe decodes them.
std::vector<Display> ffprobeDisplays(const QString &idx)
{
    QString output;
    EXPECT_TRUE(TestSupport::runProgram("ffprobe", {"-v", "error", "-show_frames", "-show_entries",
                                                    "subtitle=pts,start_display_time,end_display_time",
                                                    "-of", "csv=p=0", idx},
                                        &output));
    std::vector<Display> displays;
    for (const QString &line : output.split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.trimmed().split(',');
        // The fields are the time in microseconds, then start and end in milliseconds relative to
        // it. 1000000,0,800 becomes a start of 1,000 ms and a length of 800 ms. Lines with another
        // number of fields are passed over.
        if (fields.size() == 3)
            displays.push_back({fields[0].toLongLong() / 1000 + fields[1].toLongLong(),
                                fields[2].toLongLong() - fields[1].toLongLong()});
    }
    return displays;
}

// The display intervals that the stream's units queue, stop displays aside.
std::vector<Display> decodedDisplays(vsub_handle &handle, int stream, spudec &decoder)
{
    std::vector<Display> displays;
    vsub_rewind_stream(handle, uint32_t(stream));
    const uint8_t *data = nullptr;
    int64_t pts = 0;
    int64_t size;
    // A size of 0 does not end the stream; a negative one does.
    while ((size = vsub_next_packet(handle, stream, &data, &pts)) >= 0) {
        spuDecoderAssemble(decoder, data, size_t(size), uint32_t(pts));
        for (const _spudec_packet_t &packet : decoder.queue) {
            // A packet that ends where it starts is shown for no time. The one tick added to the
            // length makes up for an end one tick early: 71,999 ticks count as 800 ms instead of
            // 799.
            if (packet.endPts != packet.startPts)
                displays.push_back({packet.startPts / 90, (int64_t(packet.endPts) - packet.startPts + 1) / 90});
        }
        // Clearing the queue for each packet keeps a display from being counted again after the
        // next one.
        decoder.queue.clear();
    }
    return displays;
}

// Event i takes stream and start from the same place in both lists, so streams needs at least as
// many entries as startsMs. The index also picks the glyph picture, and the events last 800 ms.
VobSubWriter::Set smallSet(const std::vector<std::string> &languages, const std::vector<uint32_t> &streams,
                           const std::vector<uint32_t> &startsMs)
{
    VobSubWriter::Set set;
    set.palette[1] = 0xffffff;
    set.languages = languages;
    for (size_t i = 0; i < startsMs.size(); ++i) {
        VobSubWriter::Event event;
        event.stream = streams[i];
        event.startMs = startsMs[i];
        event.durationMs = 800;
        event.x = 100;
        event.y = 400;
        event.picture = VobSubWriter::glyphPicture(200, 30, uint32_t(i));
        set.events.push_back(std::move(event));
    }
    return set;
}

// Gives the times of a stream's packets in ticks. Packets without payload are left out by default,
// since they have a time but nothing to show.
std::vector<int64_t> packetTimes(vsub_handle &handle, int stream, bool withPayloadOnly = true)
{
    std::vector<int64_t> times;
    vsub_rewind_stream(handle, uint32_t(stream));
    const uint8_t *data = nullptr;
    int64_t pts = 0;
    int64_t size;
    while ((size = vsub_next_packet(handle, stream, &data, &pts)) >= 0) {
        if (size > 0 || !withPayloadOnly)
            times.push_back(pts);
    }
    return times;
}

}

TEST(VobSubReader, CorpusSetsGiveOneTrackPerLanguageAtFfmpegTimes)
{
    if (!QDir(kCorpus).exists())
        GTEST_SKIP() << "no VobSub corpus at " << kCorpus.toStdString();
    struct Case {
        const char *base;
        const char *language;
        uint32_t width, height;
    };
    // Both sets are opened without an IFO file, so the frame size checked here does not come from
    // one.
    for (const Case &c : {Case{"example", "de", 1920, 1080}, Case{"tiny", "en", 718, 480}}) {
        const QString base = kCorpus + "/" + c.base;
        std::unique_ptr<spudec> decoder;
        auto handle = vsub_open(base.toStdString(), nullptr, 0, &decoder);
        ASSERT_TRUE(handle) << c.base;
        ASSERT_EQ(vsub_stream_count(*handle), 1u) << c.base;
        EXPECT_STREQ(vsub_stream_language(*handle, 0), c.language);
        EXPECT_EQ(handle->width, c.width);
        EXPECT_EQ(handle->height, c.height);
        ASSERT_TRUE(decoder) << c.base;
        const std::vector<Display> expected = ffprobeDisplays(base + ".idx");
        ASSERT_FALSE(expected.empty());
        // Starts and lengths have to agree to the millisecond and in number, so a lost or doubled
        // unit fails as well.
        EXPECT_EQ(decodedDisplays(*handle, 0, *decoder), expected) << c.base;
    }
}

TEST(VobSubReader, TimestampTakesDelayAndFilePosition)
{
    vsub_handle handle = indexOf("delay: -00:00:01:000\nid: en, index: 0\ntimestamp: 00:01:02:500, filepos: 000001000\n");
    ASSERT_EQ(vsub_stream_count(handle), 1u);
    ASSERT_EQ(handle.streams[0].packets.size(), 1u);
    // 1 min 2.5 s are 62,500 ms, and the delay takes off 1,000, which leaves 61,500 ms or
    // 5,535,000 ticks. The delay applies to timestamps that follow it.
    EXPECT_EQ(handle.streams[0].packets[0].pts, (62500 - 1000) * 90);
    // The file position is hexadecimal: 000001000 is byte 4,096, not 1,000.
    EXPECT_EQ(handle.streams[0].packets[0].filePosition, 0x1000u);
}

TEST(VobSubReader, IndexLinesThatEndTheIndex)
{
    // These two lines follow each tested line. If the second stream appears with its packet, the
    // parser went on; if not, the line before ended the index.
    const std::string tail = "id: de, index: 1\ntimestamp: 00:00:05:000, filepos: 000000000\n";
    struct Case {
        const char *what;
        std::string first;
        bool indexGoesOn;
    };
    const std::vector<Case> cases = {
        {"timestamp before any id", "timestamp: 00:00:01:000, filepos: 000000000", false},
        {"palette entry of five digits", "palette: 00000, 111111, 222222, 333333, 444444, 555555, 666666, "
                                         "777777, 888888, 999999, aaaaaa, bbbbbb, cccccc, dddddd, eeeeee, ffffff",
         false},
        {"stream number beyond 31", "id: en, index: 100000000", false},
        {"stream number 32", "id: en, index: 32", false},
        {"stream number 31", "id: en, index: 31", true},
        {"forced subs of another word", "forced subs: maybe", false},
        {"forced subs off", "forced subs: OFF", true},
        {"custom colours off", "custom colors: OFF, tridx: 1000, colors: 000000, 444444, 888888, cccccc", true},
        {"custom colours without colours", "custom colors: ON, tridx: 0000", true},
        {"custom colours cut short", "custom colors:", true},
        {"an unknown key", "scale: 100%, 100%", true},
    };
    for (const Case &c : cases) {
        // The tested line ends in CR LF and the tail in LF alone, so both line endings have to
        // work.
        vsub_handle handle = indexOf(c.first + "\r\n" + tail);
        const bool hasGerman = handle.streams.size() > 1 && handle.streams[1].language == "de"
                               && handle.streams[1].packets.size() == 1;
        EXPECT_EQ(hasGerman, c.indexGoesOn) << c.what;
        // A huge stream number must not enlarge the list: the number is checked before streams are
        // created up to it. Number 31 fills the list exactly, as 32 streams.
        EXPECT_LE(handle.streams.size(), size_t(kVobSubMaxStreams)) << c.what;
    }
}

TEST(VobSubReader, LinesCutShortEndTheIndex)
{
    for (const char *text : {"id: en", "id: en,", "id: en, index:", "timestamp: 00:00:01:000,", "palette: ffffff,",
                             "delay: 00:0", "size: 720", "org: 1,"}) {
        vsub_handle handle = indexOf(text);
        EXPECT_TRUE(handle.streams.empty() || handle.streams[0].packets.empty()) << text;
        // The same line given directly to the line parser must report failure, which is what ends
        // the index when the whole text is read.
        EXPECT_EQ(vsubParseIndexLine(handle, text), -1) << text;
    }
}

TEST(VobSubReader, CustomColoursAreReadByFieldName)
{
    vsub_handle on = indexOf("custom colors: ON, tridx: 0000, colors: 112233, 445566, 778899, aabbcc\n");
    EXPECT_EQ(on.custom, 1u);
    // Custom colours keep their RGB value as written, unlike the palette, which is converted.
    EXPECT_EQ(on.customColours[0], 0x112233u);
    EXPECT_EQ(on.customColours[3], 0xaabbccu);
    vsub_handle off = indexOf("custom colors: OFF, tridx: 1000, colors: 000000, 444444, 888888, cccccc\n");
    EXPECT_EQ(off.custom, 0u);
}

TEST(VobSubReader, PaletteIsConvertedToYuv)
{
    vsub_handle handle = indexOf("palette: ffffff, 000000, ff0000, 00ff00, 0000ff, 808080, 000000, 000000, "
                                 "000000, 000000, 000000, 000000, 000000, 000000, 000000, 000000\n");
    EXPECT_EQ(handle.havePalette, 1u);
    // The converted entry has brightness in bits 16 to 23 and the colour parts in the two bytes
    // below. White gives 255, and black gives brightness 0 with both colour parts at the neutral
    // 0x80.
    EXPECT_EQ(handle.palette[0] >> 16, 255u);
    EXPECT_EQ(handle.palette[1], 0x00008080u);
    // Brightness is cut to a whole number, not rounded: pure red gives 38.097 and so 38, pure blue
    // gives 62.35 and so 62.
    EXPECT_EQ(handle.palette[2] >> 16, uint32_t(255 * 0.1494));
    EXPECT_EQ((handle.palette[2] >> 8) & 0xFF, 255u);
    EXPECT_EQ(handle.palette[4] >> 16, uint32_t(255 * 0.2445));
}

TEST(VobSubReader, WrittenSetIsReadBack)
{
    QTemporaryDir dir;
    const std::string base = (dir.path() + "/movie").toStdString();
    // The events of the two streams alternate in the packet file, so reading one stream has to
    // pass over the packets of the other.
    ASSERT_TRUE(VobSubWriter::writeSet(smallSet({"en", "de"}, {0, 1, 0, 1}, {1000, 1100, 5000, 5100}), base));
    std::unique_ptr<spudec> decoder;
    auto handle = vsub_open(base, nullptr, 0, &decoder);
    ASSERT_TRUE(handle);
    ASSERT_EQ(vsub_stream_count(*handle), 2u);
    EXPECT_STREQ(vsub_stream_language(*handle, 1), "de");
    // Stream numbers outside the set get a null language and, below, -1 instead of a packet; this
    // includes -1 as a number.
    EXPECT_EQ(vsub_stream_language(*handle, 2), nullptr);
    EXPECT_EQ(packetTimes(*handle, 0), (std::vector<int64_t>{90000, 450000}));
    EXPECT_EQ(packetTimes(*handle, 1), (std::vector<int64_t>{99000, 459000}));
    const uint8_t *data = nullptr;
    int64_t pts = 0;
    EXPECT_EQ(vsub_next_packet(*handle, -1, &data, &pts), -1);
    EXPECT_EQ(vsub_next_packet(*handle, 2, &data, &pts), -1);
}

TEST(VobSubReader, PayloadsBetweenIndexEntriesAreTimedByTheirPts)
{
    QTemporaryDir dir;
    const std::string base = (dir.path() + "/gap").toStdString();
    VobSubWriter::Set set = smallSet({"en"}, {0, 0, 0}, {1000, 2000, 3000});
    // The delay makes index time and packet time differ, so the test can tell which of the two a
    // result was derived from.
    set.extraIndexLines = {"delay: 00:00:00:500"};
    ASSERT_TRUE(VobSubWriter::writeSet(set, base));
    // Drop the index entry of the middle event.
    QFile idx(QString::fromStdString(base + ".idx"));
    ASSERT_TRUE(idx.open(QIODevice::ReadWrite));
    QString text = QString::fromLatin1(idx.readAll());
    text.remove(QRegularExpression("timestamp: 00:00:02:000[^\n]*\n"));
    // The shortened text would otherwise leave the end of the old one behind it. The file has to
    // be closed before vsub_open reads it, so that the text is written out.
    idx.resize(0);
    idx.write(text.toLatin1());
    idx.close();

    auto handle = vsub_open(base, nullptr, 0, nullptr);
    ASSERT_TRUE(handle);
    // Index times are 500 ms later than the packet file's PTS.
    EXPECT_EQ(packetTimes(*handle, 0), (std::vector<int64_t>{1500 * 90, 2500 * 90, 3500 * 90}));
}

TEST(VobSubReader, StreamKnownOnlyFromThePacketFile)
{
    QTemporaryDir dir;
    const std::string base = (dir.path() + "/extra").toStdString();
    ASSERT_TRUE(VobSubWriter::writeSet(smallSet({"en"}, {0, 3, 3}, {1000, 2000, 4000}), base));
    auto handle = vsub_open(base, nullptr, 0, nullptr);
    ASSERT_TRUE(handle);
    // Streams are counted up to the highest number, so stream 3 makes four, with 1 and 2 empty
    // between them.
    ASSERT_EQ(vsub_stream_count(*handle), 4u);
    EXPECT_EQ(vsub_stream_language(*handle, 3), nullptr);
    EXPECT_EQ(packetTimes(*handle, 3), (std::vector<int64_t>{2000 * 90, 4000 * 90}));
}

TEST(VobSubReader, AudioSubstreamsAreSkipped)
{
    VobSubWriter::Set set = smallSet({"en"}, {0, 0}, {1000, 2000});
    std::vector<uint64_t> positions;
    std::vector<uint8_t> packets = VobSubWriter::programStream(set, positions);
    // The substream id of the first event's first pack: after the pack header
    // (14), the PES start and length (6), the MPEG-2 header (3) and its PTS (5).
    ASSERT_EQ(packets[28], 0x20);
    // Subpicture substreams start at 0x20, and 0x80 belongs to audio. The payload behind it is
    // unchanged, so the id alone must make the reader skip it.
    packets[28] = 0x80;
    vsub_handle handle = indexOf(VobSubWriter::indexText(set, positions));
    auto source = vsub_stream_from_memory(packets);
    vsubReadPacketFile(handle, *source);
    ASSERT_EQ(vsub_stream_count(handle), 1u);
    // The index still names the position of the first event, but no subtitle payload is found
    // there, so just the second event is left.
    EXPECT_EQ(packetTimes(handle, 0), (std::vector<int64_t>{2000 * 90}));
}

TEST(VobSubReader, SetIsOpenedFromTheArchiveOfItsBaseName)
{
    VobSubWriter::Set set = smallSet({"en"}, {0}, {1000});
    std::vector<uint64_t> positions;
    const std::vector<uint8_t> packets = VobSubWriter::programStream(set, positions);
    const std::vector<uint8_t> index = bytesOf(VobSubWriter::indexText(set, positions));
    struct Case {
        const char *what;
        std::string idxName, subName;
    };
    // In the second case the names inside the archive have a folder and another case than the base
    // name, and must still be found.
    for (const Case &c : {Case{"same names", "film.idx", "film.sub"},
                          Case{"folder prefix", "Subs\\Film.IDX", "Subs\\Film.sub"}}) {
        QTemporaryDir dir;
        const std::string base = (dir.path() + "/film").toStdString();
        ASSERT_TRUE(RarWriter::writeFile(base + ".rar", RarWriter::storedArchive({{c.idxName, index}, {c.subName, packets}})));
        // The folder holds film.rar alone, with no .idx or .sub beside it, so the set can come
        // from nowhere but the archive.
        auto handle = vsub_open(base, nullptr, 0, nullptr);
        ASSERT_TRUE(handle) << c.what;
        EXPECT_STREQ(vsub_stream_language(*handle, 0), "en") << c.what;
        EXPECT_EQ(packetTimes(*handle, 0), (std::vector<int64_t>{90000})) << c.what;
    }
}

TEST(VobSubReader, MissingFilesFailTheOpen)
{
    QTemporaryDir dir;
    const std::string base = (dir.path() + "/alone").toStdString();
    ASSERT_TRUE(VobSubWriter::writeSet(smallSet({"en"}, {0}, {1000}), base));
    QFile::remove(QString::fromStdString(base + ".idx"));
    EXPECT_FALSE(vsub_open(base, nullptr, 0, nullptr));
    // With the third argument at 1 a missing index is tolerated: the streams and their times then
    // come from the packet file, here 1,000 ms as 90,000 ticks.
    auto lenient = vsub_open(base, nullptr, 1, nullptr);
    ASSERT_TRUE(lenient);
    EXPECT_EQ(packetTimes(*lenient, 0), (std::vector<int64_t>{90000}));
    // Writing the set again brings the index back, so that the packet file is the one thing
    // missing in the next check.
    ASSERT_TRUE(VobSubWriter::writeSet(smallSet({"en"}, {0}, {1000}), base));
    QFile::remove(QString::fromStdString(base + ".sub"));
    EXPECT_FALSE(vsub_open(base, nullptr, 0, nullptr));
}

TEST(VobSubReader, MemorySourceSeeks)
{
    auto source = vsub_stream_from_memory(bytesOf("abcdef"));
    uint8_t buffer[4];
    EXPECT_EQ(vsub_stream_read(buffer, 4, *source), 1);
    // The return value counts whole blocks of the given size, not bytes. Two of the six bytes are
    // left, which do not fill a block of four, so the result is 0.
    EXPECT_EQ(vsub_stream_read(buffer, 4, *source), 0);
    // Seven bytes before the end of six would lie before the start. Such a seek fails, as does one
    // with an unknown origin.
    EXPECT_EQ(vsub_stream_seek(*source, -7, SEEK_END), -1);
    EXPECT_EQ(vsub_stream_seek(*source, -1, SEEK_SET), -1);
    EXPECT_EQ(vsub_stream_seek(*source, 0, 42), -1);
    EXPECT_EQ(vsub_stream_seek(*source, -2, SEEK_END), 0);
    EXPECT_EQ(vsub_stream_getc(*source), 'e');
    // Seeking beyond the end succeeds, as with a C file; the read that follows is what reports the
    // end.
    EXPECT_EQ(vsub_stream_seek(*source, 100, SEEK_SET), 0);
    EXPECT_EQ(vsub_stream_getc(*source), -1);
}

namespace {

// A video title set information file of two sectors: the frame attributes
// in the first, the palette table at the given offset of the second.
std::vector<uint8_t> ifoBytes(uint8_t heightBits, uint8_t widthBits, uint32_t paletteOffset)
{
    // Two sectors of 2,048 bytes. Numbers in an IFO file are stored high byte first, so the 1 at
    // 0xCF is the last byte of a four-byte sector number.
    std::vector<uint8_t> ifo(4096, 0);
    std::memcpy(ifo.data(), "DVDVIDEO-VTS", 12);
    ifo[0x200] = heightBits;
    ifo[0x201] = widthBits;
    ifo[0xCF] = 1; // the palette's sector
    const auto put32 = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            ifo[at + size_t(i)] = uint8_t(value >> (24 - 8 * i));
    };
    put32(2048 + 12, paletteOffset);
    // The table starts 0xA4 bytes behind the offset and takes 64 bytes, so it fits up to an offset
    // of 1,820. For 0x7A0, which is 1,952, nothing is written here, and the reader is expected to
    // refuse the table instead of reading past the sector.
    for (uint32_t i = 0; i < 16 && paletteOffset + 0xA4 + 64 <= 2048; ++i)
        put32(2048 + paletteOffset + 0xA4 + 4 * i, 0x00108080 + i);
    return ifo;
}

}

TEST(VobSubReader, IfoGivesFrameSizeAndPalette)
{
    QTemporaryDir dir;
    struct Case {
        uint8_t heightBits, widthBits;
        uint32_t paletteOffset;
        uint32_t width, height;
        bool palette;
    };
    // The first byte chooses between 576 and 480 lines, the second one the width: 0x04 gives 704
    // and 0x0C gives 352, which also halves the height, here to 240.
    for (const Case &c : {Case{0x10, 0x00, 0x10, 720, 576, true}, Case{0x00, 0x04, 0x00, 704, 480, true},
                          Case{0x00, 0x0C, 0x10, 352, 240, true}, Case{0x10, 0x00, 0x7A0, 720, 576, false}}) {
        const std::string path = (dir.path() + "/set.ifo").toStdString();
        ASSERT_TRUE(RarWriter::writeFile(path, ifoBytes(c.heightBits, c.widthBits, c.paletteOffset)));
        vsub_handle handle;
        uint32_t palette[16] = {};
        uint32_t width = 0;
        uint32_t height = 0;
        // The frame size is read before the palette, so the last case returns -1 but still
        // delivers 720 by 576.
        EXPECT_EQ(vsub_read_ifo(&handle, path, palette, &width, &height, -1, nullptr), c.palette ? 0 : -1);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(handle.havePalette, c.palette ? 1u : 0u);
        // Entry 15 is 0x00108080 + 15. Checking the last entry shows that the whole table was
        // read; on failure the caller's palette stays at 0.
        EXPECT_EQ(palette[15], c.palette ? 0x0010808Fu : 0u);
    }
    const std::string text = (dir.path() + "/text.ifo").toStdString();
    // Long enough for an IFO file but without its signature, so the refusal comes from the
    // contents and the sizes stay untouched. The handle may be null.
    ASSERT_TRUE(RarWriter::writeFile(text, std::vector<uint8_t>(4096, 'x')));
    uint32_t palette[16] = {};
    uint32_t width = 0;
    uint32_t height = 0;
    EXPECT_EQ(vsub_read_ifo(nullptr, text, palette, &width, &height, -1, nullptr), -1);
    EXPECT_EQ(width, 0u);
}

// Damage longer than a pack can be searched through for a start code: the
// pass goes on at the next pack the index names, and nothing after the last
// one is searched.
TEST(VobSubReader, LongDamageIsSkippedToTheNextIndexedPack)
{
    QTemporaryDir dir;
    const std::string base = (dir.path() + "/damaged").toStdString();
    const VobSubWriter::Set set = smallSet({"en"}, {0, 0}, {1000, 2000});
    std::vector<uint64_t> positions;
    std::vector<uint8_t> packets = VobSubWriter::programStream(set, positions);
    ASSERT_EQ(positions.size(), 2u);
    // 200 KiB of 0xFF contain no start code, because that begins with two zero bytes.
    const std::vector<uint8_t> damage(200 * 1024, 0xFF);
    packets.insert(packets.begin() + long(positions[1]), damage.begin(), damage.end());
    // The damage was inserted before the second pack, so its position moves by the same 204,800
    // bytes. The index text is made after this and names the new place.
    positions[1] += damage.size();
    // The same damage at the end has no indexed pack after it, so the pass has to finish there and
    // still keep both events.
    packets.insert(packets.end(), damage.begin(), damage.end());
    const std::string index = VobSubWriter::indexText(set, positions);
    ASSERT_TRUE(RarWriter::writeFile(base + ".sub", packets));
    ASSERT_TRUE(RarWriter::writeFile(base + ".idx", bytesOf(index)));
    auto handle = vsub_open(base, nullptr, 0, nullptr);
    ASSERT_TRUE(handle);
    EXPECT_EQ(packetTimes(*handle, 0), (std::vector<int64_t>{90000, 180000}));
}
