/*
 * Feeds hand-built recordings to the reader and checks the length, GPS sentences and G-sensor
 * samples it gets from them. RecordingBytes puts the file together, and the fixture writes it to a
 * temporary folder and collects the log lines. The reader takes the frame count and the record
 * offsets from the index, then reads the records at those offsets; without a usable index it walks
 * the chunks and counts front frames only. Damaged, cut and missing files must end in a logged
 * exception and keep what was read before.
 */
#include "Dashcam/RecordingDataReading.h"
#include "Dashcam/RecordingReader.h"
#include "Platform/SystemLog.h"
#include "support/HandedRecords.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Includes the 8 bytes of id and size. The remaining 1048568 bytes hold 65535 entries of 16 bytes,
// with 8 bytes left over.
constexpr qsizetype indexChunk = 1048576;

// Builds a recording byte by byte: header area, movie list at 4096, chunks,
// and optionally the 1 MiB index chunk with the entries given.
class RecordingBytes {
public:
    // The length is given because the text holds zero bytes, at which it would otherwise end. The
    // bytes so far add up to 4108, so the first chunk has the index offset 4.
    RecordingBytes() : mBytes(4096, '\0') { mBytes += QByteArray("LIST\0\0\0\0movi", 12); }

    // Appends a chunk and returns its index offset (position - 4104).
    quint32 chunk(const char *id, const QByteArray &payload)
    {
        const quint32 offset = quint32(mBytes.size() - 4104);
        // The size field counts the payload alone, without the 8 bytes of header, and no padding
        // byte follows an odd payload.
        mBytes += QByteArray(id, 4) + le32(quint32(payload.size())) + payload;
        return offset;
    }
    void raw(const QByteArray &bytes) { mBytes += bytes; }
    // Collects 16 bytes: id, flags, offset and size. Nothing reaches the file until index() is
    // called, so entries can be added before or after the chunks they name.
    void entry(const char *id, quint32 offset, quint32 size = 0) { mIndex += QByteArray(id, 4) + le32(0x10) + le32(offset) + le32(size); }
    // Fills the chunk up with zeros to its fixed size, or cuts entries that don't fit. Call it
    // last: entries added later are not written.
    void index() { mBytes += QByteArray("idx1", 4) + le32(indexChunk - 8) + mIndex.leftJustified(indexChunk - 8, '\0', true); }
    const QByteArray &bytes() const { return mBytes; }

    static QByteArray le32(quint32 v)
    {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    }

private:
    QByteArray mBytes;
    QByteArray mIndex;
};

// Frame number, sentence length and a 75-byte field. The length is that of the sentence alone, so
// the reader meets zeros after it.
QByteArray gpsPayload(quint32 frame, const QByteArray &sentence)
{
    return RecordingBytes::le32(frame) + RecordingBytes::le32(quint32(sentence.size())) + sentence.leftJustified(75, '\0');
}

QByteArray gSensorPayload(float x, float y, float z)
{
    QByteArray b(12, '\0');
    std::memcpy(b.data(), &x, 4);
    std::memcpy(b.data() + 4, &y, 4);
    std::memcpy(b.data() + 8, &z, 4);
    return b;
}

class RecordingReaderTest : public ::testing::Test {
protected:
    // Numbers the files, so that each call gets a new one and the cases of a loop don't overwrite
    // each other's recordings.
    QString write(const QByteArray &bytes)
    {
        const QString path = mDir.filePath(QString("rec%1.avi").arg(mFiles++));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    void SetUp() override
    {
        setLogSink([this](const QString &line) { mLog << line; });
        setDebugLogSink([this](const QString &line) { mDebugLog << line; });
    }
    void TearDown() override
    {
        // The sinks are global and hold a pointer to this fixture, so they must not outlast it.
        setLogSink({});
        setDebugLogSink({});
    }
    static bool logged(const QStringList &log, const QString &start)
    {
        return std::any_of(log.begin(), log.end(), [&](const QString &l) { return l.startsWith(start); });
    }
    bool logged(const QString &start) const { return logged(mLog, start); }
    // A recording whose index names one GPS record and one G-sensor sample
    // `times` times each.
    QString writeRepeatedRecords(int times)
    {
        RecordingBytes rec;
        const quint32 gps = rec.chunk("03st", gpsPayload(0, "$GPRMC,1,A,3733.0000,N,12658.0000,E,010.0*00"));
        const quint32 g = rec.chunk("04st", gSensorPayload(0.5f, -0.25f, 1.0f));
        rec.entry("00dc", g);
        // The entries all point to the same two chunks, which gives many records to read from a
        // small file.
        for (int s = 0; s < times; ++s) {
            rec.entry("03st", gps);
            rec.entry("04st", g);
        }
        rec.index();
        return write(rec.bytes());
    }

    QTemporaryDir mDir;
    int mFiles = 0;
    QStringList mLog;
    // The lines of each chunk of the walk go at debug priority.
    QStringList mDebugLog;
};

}

TEST(RecordingLength, WholeSecondsOfThirtyFrames)
{
    // Part seconds are dropped, not rounded: 1799 / 30 is 59.97 and gives 59, and 29 frames give
    // 0.
    const std::pair<size_t, float> cases[] = {{1799, 59}, {59, 1}, {60, 2}, {29, 0}, {0, 0}};
    for (const auto &[frames, seconds] : cases)
        EXPECT_EQ(recordingLengthForFrames(frames), seconds) << frames;
}

TEST_F(RecordingReaderTest, IndexEntriesGiveTheLength)
{
    const std::pair<int, float> cases[] = {{1799, 59}, {59, 1}, {29, 0}};
    for (const auto &[frames, seconds] : cases) {
        RecordingBytes rec;
        const quint32 offset = rec.chunk("00dc", "frame");
        // Three entries go in for each frame, but only the 00dc ones count towards the length.
        for (int i = 0; i < frames; ++i) {
            rec.entry("00dc", offset, 5);
            rec.entry("01dc", offset);
            rec.entry("02wb", offset);
        }
        rec.index();
        const RecordingData data = RecordingReader::readRecording(write(rec.bytes()));
        EXPECT_EQ(data.idx00dc.size(), size_t(frames));
        EXPECT_EQ(data.mFrameWithTotalTime, seconds) << frames;
        // With frames in the index the chunks are not walked, so the list which the walk fills
        // stays empty.
        EXPECT_TRUE(data.data00dc.empty());
    }
    EXPECT_TRUE(logged("FourCC ARR CNT: 1799"));
}

TEST_F(RecordingReaderTest, IndexScanStopsAtTheFirstOtherId)
{
    // The scan ends at the first id it doesn't know, so the 00dc entry after it is not reached and
    // 2 frames are counted. Four zero bytes end it too, which is how the padding after the last
    // entry is recognised. With a known id in that place all 4 frames count.
    const std::pair<QByteArray, size_t> cases[] = {
        {QByteArray("xxxx", 4), 2}, {QByteArray(4, '\0'), 2}, {QByteArray("\xff\xfe\x30\x30", 4), 2}, {"00dc", 4}};
    for (const auto &[stopper, expected] : cases) {
        RecordingBytes rec;
        const quint32 offset = rec.chunk("00dc", "f");
        rec.entry("00dc", offset, 1);
        rec.entry("03st", offset);
        rec.entry("00dc", offset, 1);
        rec.entry(stopper.constData(), offset);
        rec.entry("00dc", offset);
        rec.index();
        RecordingReader reader(write(rec.bytes()));
        EXPECT_TRUE(reader.getIdxData());
        EXPECT_EQ(reader.data().idx00dc.size(), expected) << stopper.toHex().constData();
        ASSERT_EQ(reader.data().idx03st.size(), 1u);
        EXPECT_EQ(reader.data().idx03st[0].fourCC, "03st");
        EXPECT_EQ(reader.data().idx03st[0].offset, offset);
        EXPECT_EQ(reader.data().idx03st[0].flags, 0x10);
    }
}

TEST_F(RecordingReaderTest, FullIndexKeepsAllItsEntriesAndRecords)
{
    RecordingBytes rec;
    const quint32 gps = rec.chunk("03st", gpsPayload(0, "$GPRMC,1,A,3733.0000,N,12658.0000,E,010.0*00"));
    const quint32 g = rec.chunk("04st", gSensorPayload(0.5f, -0.25f, 1.0f));
    // Fills the index completely, so no zero entry marks its end and the scan has to stop at the
    // size of the chunk. Entries 0 and 1 are records, which leaves 65533 frames; 65533 / 30 is
    // 2184.4, hence 2184 seconds.
    for (int i = 0; i < 65535; ++i)
        rec.entry(i == 0 ? "03st" : i == 1 ? "04st" : "00dc", i == 0 ? gps : g);
    rec.index();
    const RecordingData data = RecordingReader::readRecording(write(rec.bytes()));
    EXPECT_EQ(data.idx00dc.size(), 65533u);
    EXPECT_EQ(data.mFrameWithTotalTime, 2184.0f);
    ASSERT_EQ(data.gps.size(), 1u);
    ASSERT_EQ(data.gSensor.size(), 1u);
    EXPECT_EQ(data.gSensor[0].y, -0.25f);
}

TEST_F(RecordingReaderTest, GpsAndGSensorRecordsReadBack)
{
    RecordingBytes rec;
    const QByteArray sentences[] = {"$GPRMC,083000.000,V,,,,,,,161226,,,N*46\r\n",
                                    "$GPRMC,083001.000,A,3733.9780,N,12658.6740,E,022.4,084.4,161226,,,A*6B\r\n"};
    std::vector<quint32> gpsOffsets, gOffsets;
    for (int s = 0; s < 2; ++s) {
        gpsOffsets.push_back(rec.chunk("03st", gpsPayload(quint32(s * 30), sentences[s])));
        gOffsets.push_back(rec.chunk("04st", gSensorPayload(0.125f * float(s + 1), -0.5f, 0.98f)));
        rec.chunk("00dc", "abc");  // odd sizes stay unpadded
    }
    rec.entry("00dc", 0);
    for (int s = 0; s < 2; ++s) {
        rec.entry("03st", gpsOffsets[size_t(s)]);
        rec.entry("04st", gOffsets[size_t(s)]);
    }
    rec.index();
    const RecordingData data = RecordingReader::readRecording(write(rec.bytes()));
    ASSERT_EQ(data.gps.size(), 2u);
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(data.gps[size_t(s)].fourCC, "03st");
        EXPECT_EQ(data.gps[size_t(s)].frameNumber, s * 30);
        EXPECT_EQ(data.gps[size_t(s)].dataSize, sentences[s].size());
        // The record keeps the whole 75-character field, line end and zeros included; only the
        // logged line is shortened.
        EXPECT_EQ(data.gps[size_t(s)].sentence, QString::fromLatin1(sentences[s].leftJustified(75, '\0')));
    }
    ASSERT_EQ(data.gSensor.size(), 2u);
    EXPECT_EQ(data.gSensor[1].fourCC, "04st");
    // Exact comparison is right here, as the four bytes of each float are copied and not computed:
    // 0.125 * 2 for the second sample.
    EXPECT_EQ(data.gSensor[1].x, 0.25f);
    EXPECT_EQ(data.gSensor[1].y, -0.5f);
    EXPECT_EQ(data.gSensor[1].z, 0.98f);
    // Each sentence is logged whatever the debug setting, ending at its end
    // of line.
    EXPECT_TRUE(mLog.contains("tGpsNmeaDataValue: " + QString::fromLatin1(sentences[0].trimmed())));
    EXPECT_TRUE(mLog.contains("tGpsNmeaDataValue: " + QString::fromLatin1(sentences[1].trimmed())));
    EXPECT_TRUE(logged("04stXArr CNT: 2"));
}

// The index and the length come first, then the records: together they
// are what a whole read gives.
TEST_F(RecordingReaderTest, AReadingGivesTheIndexThenTheRecords)
{
    RecordingBytes rec;
    std::vector<quint32> gpsOffsets, gOffsets;
    for (int s = 0; s < 3; ++s) {
        gpsOffsets.push_back(rec.chunk("03st", gpsPayload(quint32(s * 30), "$GPRMC,08300" + QByteArray::number(s))));
        gOffsets.push_back(rec.chunk("04st", gSensorPayload(float(s), -0.5f, 0.98f)));
    }
    for (int f = 0; f < 90; ++f)
        rec.entry("00dc", 0);
    for (int s = 0; s < 3; ++s) {
        rec.entry("03st", gpsOffsets[size_t(s)]);
        rec.entry("04st", gOffsets[size_t(s)]);
    }
    rec.index();
    const QTemporaryDir missing;
    // The second path lies in a new, empty folder. A file that can't be read must still go through
    // all the steps, handing over zero records instead of leaving the receiver waiting.
    const std::pair<QString, size_t> cases[] = {{write(rec.bytes()), 3}, {missing.filePath("gone.avi"), 0}};
    for (const auto &[path, records] : cases) {
        const RecordingData whole = RecordingReader::readRecording(path);
        RecordingDataReading reading(path);
        reading.waitForIndex();
        const RecordingData index = reading.takeIndex();
        EXPECT_EQ(index.mFrameWithTotalTime, whole.mFrameWithTotalTime) << path.toStdString();
        EXPECT_EQ(index.idx00dc.size(), whole.idx00dc.size());
        // The index part carries the length and the entries, but no records, even though a whole
        // read of the same file returns them.
        EXPECT_TRUE(index.gps.empty());
        EXPECT_TRUE(index.gSensor.empty());

        const std::optional<TestSupport::HandedRecords> handed = TestSupport::recordsHandedBy(reading);
        ASSERT_TRUE(handed) << path.toStdString();
        ASSERT_EQ(handed->gps.size(), records);
        ASSERT_EQ(handed->gSensor.size(), records);
        for (size_t s = 0; s < records; ++s) {
            EXPECT_EQ(handed->gps[s].sentence, whole.gps[s].sentence);
            EXPECT_EQ(handed->gSensor[s].x, whole.gSensor[s].x);
        }
    }
}

// Records no longer wanted are not read on, and not handed over.
TEST_F(RecordingReaderTest, ACancelledReadingHandsNoRecordsOver)
{
    const QString path = writeRepeatedRecords(100);
    RecordingReader reader(path);
    ASSERT_TRUE(reader.readIndex());
    // Set before the readers start, so they must give up without storing a single record, although
    // the index names 100 of each.
    const std::atomic<bool> cancelled = true;
    EXPECT_FALSE(reader.getGPSData(&cancelled));
    EXPECT_FALSE(reader.getGSensorData(&cancelled));
    EXPECT_TRUE(reader.data().gps.empty());
    EXPECT_TRUE(reader.data().gSensor.empty());

    bool handed = false;
    {
        // The inner scope destroys the reading before the flag is checked, so a late hand-over
        // can't be overlooked.
        RecordingDataReading reading(path);
        reading.waitForIndex();
        reading.cancel();
        reading.whenRecordsRead([&handed](std::vector<GpsRecord>) { handed = true; },
                                [&handed](std::vector<GSensorRecord>) { handed = true; });
    }
    EXPECT_FALSE(handed);
}

// A card pulled or a file cut while its recording is read: the reads past
// the new end fail, and the readers end with an exception (a mapping of the
// file would have ended the program with SIGBUS).
TEST_F(RecordingReaderTest, AFileCutWhileItIsReadEndsItsReaders)
{
    const QString path = writeRepeatedRecords(1);
    RecordingReader reader(path);
    ASSERT_TRUE(reader.getIdxData());
    // 4096 bytes end just before the movie list, so none of the chunks is left. The reader still
    // has the index entries from the call above and goes on to use their offsets.
    ASSERT_TRUE(QFile::resize(path, 4096));
    mLog.clear();
    EXPECT_FALSE(reader.getGPSData());
    EXPECT_FALSE(reader.getGSensorData());
    EXPECT_TRUE(reader.data().gps.empty());
    EXPECT_TRUE(reader.data().gSensor.empty());
    EXPECT_TRUE(logged("Exception: "));
}

TEST_F(RecordingReaderTest, BadRecordOffsetEndsTheReaderKeepingEarlierRecords)
{
    // Offsets past the end, before the start of the file, across the end,
    // and a sentence that is not UTF-8.
    for (const qint64 bad : {qint64(0x7fffffff), qint64(-5000), qint64(-1), qint64(-2)}) {
        RecordingBytes rec;
        const quint32 gps = rec.chunk("03st", gpsPayload(0, "$GPRMC,1,A"));
        const quint32 g = rec.chunk("04st", gSensorPayload(1, 2, 3));
        const quint32 broken = rec.chunk("03st", gpsPayload(30, "$GPRMC,\xff\xfe"));
        // Leads to a position 12 bytes before the end of the finished file, which is why the index
        // chunk, not yet appended here, is added to the size. A chunk header of 8 bytes fits
        // there, but only 4 bytes of payload.
        const quint32 acrossTheEnd = quint32(rec.bytes().size() + indexChunk - 4104 - 12);
        const quint32 badOffset = bad == -1 ? acrossTheEnd : bad == -2 ? broken : quint32(bad);
        rec.entry("00dc", 0);
        // A good record follows the bad one, so a count of 1 shows that the reader stops there
        // instead of skipping it.
        const std::pair<quint32, quint32> records[] = {{gps, g}, {badOffset, badOffset}, {gps, g}};
        for (const auto &[gpsAt, gAt] : records) {
            rec.entry("03st", gpsAt);
            rec.entry("04st", gAt);
        }
        rec.index();
        mLog.clear();
        RecordingReader reader(write(rec.bytes()));
        ASSERT_TRUE(reader.getIdxData());
        EXPECT_FALSE(reader.getGPSData());
        // Bytes that are no UTF-8 text are still valid floats. In this case only the GPS reader
        // fails, while the G-sensor reader takes the same chunk as a sample and gets all 3.
        const bool brokenSentence = bad == -2;
        EXPECT_EQ(reader.getGSensorData(), brokenSentence);
        EXPECT_EQ(reader.data().gps.size(), 1u) << bad;
        EXPECT_EQ(reader.data().gSensor.size(), brokenSentence ? 3u : 1u) << bad;
        EXPECT_TRUE(logged("Exception: ")) << bad;
    }
}

TEST_F(RecordingReaderTest, WalkCountsFrontFramesWithoutAnIndex)
{
    for (const bool shortFile : {true, false}) {
        RecordingBytes rec;
        for (int i = 0; i < 60; ++i) {
            // Sizes alternate between 8 and 7, so the walk has to step over odd payloads exactly
            // to find the next header.
            rec.chunk("00dc", QByteArray(i % 2 ? 7 : 8, 'v'));
            rec.chunk("01dc", "r");
            rec.chunk("04st", gSensorPayload(0, 0, 0));  // zero bytes are no chunk header to the walk
        }
        rec.chunk("03st", gpsPayload(0, "$GPRMC"));
        // The walk ends at the idx1 header in both files, whether a full index chunk follows or
        // just the bare header with a size of 0.
        if (shortFile)
            rec.raw(QByteArray("idx1\0\0\0\0", 8));
        else
            rec.index();
        mLog.clear();
        mDebugLog.clear();
        const RecordingData data = RecordingReader::readRecording(write(rec.bytes()));
        EXPECT_TRUE(data.idx00dc.empty());
        ASSERT_EQ(data.data00dc.size(), 60u);
        EXPECT_EQ(data.data00dc[1].size, 7u);
        EXPECT_EQ(data.mFrameWithTotalTime, 2.0f);
        // The chunks are in the file, but records are read through index entries only, and here
        // there are none.
        EXPECT_TRUE(data.gps.empty());
        EXPECT_TRUE(data.gSensor.empty());
        EXPECT_TRUE(logged("00dcArr Cnt: 60"));
        EXPECT_TRUE(logged(mDebugLog, "VideoFourCCValue: idx1"));
        EXPECT_FALSE(logged("VideoFourCCValue: "));
    }
}

TEST_F(RecordingReaderTest, WalkThatLeavesTheFileAnswersNo)
{
    // Chunks to the very end, a cut header, a payload past the end, and size
    // fields that would wrap a 32-bit position back onto itself or before it.
    const QByteArray tails[] = {QByteArray(), QByteArray("00d", 3), QByteArray("00dc\x10\0\0\0abc", 11),
                                QByteArray("00dc\xf8\xff\xff\xff", 8), QByteArray("00dc\xf0\xff\xff\xff", 8)};
    for (const QByteArray &tail : tails) {
        RecordingBytes rec;
        for (int i = 0; i < 40; ++i)
            rec.chunk("00dc", "x");
        rec.raw(tail);
        mLog.clear();
        RecordingReader reader(write(rec.bytes()));
        EXPECT_FALSE(reader.getNotIdxData()) << tail.toHex().constData();
        // The 40 whole chunks, and at most the damaged one if it was noted before its payload
        // turned out to be cut.
        EXPECT_LE(reader.data().data00dc.size(), 41u);
        EXPECT_TRUE(logged("Exception: "));
        // Frames counted by a walk that failed give no length, though 40 of them would make 1
        // second.
        EXPECT_EQ(RecordingReader::readRecording(write(rec.bytes())).mFrameWithTotalTime, 0.0f);
    }
}

TEST_F(RecordingReaderTest, UnreadableFilesHaveNoData)
{
    const QString missing = mDir.filePath("missing.avi");
    const QString empty = write({});
    const QString tiny = write("RIFF");
    const QString huge = mDir.filePath("huge.avi");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Sparse: costs no disk space, but its size is 2 GiB.
        ASSERT_TRUE(file.resize(qint64(1) << 31));
    }
    // A path that is missing, a folder, an empty file, four bytes and an oversized file must all
    // look alike to the caller: no data, a length of 0 and a logged exception.
    for (const QString &path : {missing, mDir.path(), empty, tiny, huge}) {
        mLog.clear();
        RecordingReader reader(path);
        EXPECT_FALSE(reader.getIdxData());
        EXPECT_FALSE(reader.getNotIdxData());
        const RecordingData data = RecordingReader::readRecording(path);
        EXPECT_EQ(data.mFrameWithTotalTime, 0.0f);
        EXPECT_TRUE(data.idx00dc.empty() && data.data00dc.empty() && data.gps.empty() && data.gSensor.empty());
        EXPECT_TRUE(logged("Exception: ")) << path.toStdString();
    }
    EXPECT_FALSE(RecordingReader(huge).isLoaded());
    EXPECT_TRUE(RecordingReader(huge).loadError().contains("2 GiB"));
    // A name holding format marks is told as it is.
    const QString marked = mDir.filePath("huge %1%2 %L1 %%.avi");
    // Renaming saves making a second such file, but it must come after the checks that use the old
    // path.
    ASSERT_TRUE(QFile::rename(huge, marked));
    EXPECT_TRUE(RecordingReader(marked).loadError().startsWith(marked + ": file is 2147483648 bytes"))
        << RecordingReader(marked).loadError().toStdString();
}
