/*
 * Collects the tail index, the GPS sentences, the G-sensor samples and the front-camera chunks of
 * one recording through a single read buffer. readIndex() scans the index and falls back to
 * walking the movie list; getGPSData() and getGSensorData() then follow the offsets which that
 * scan stored, so without it they have no records to read. The readers check a range with
 * hasBytes() before u32At() and utf8At() fetch it through bytesAt(), which may refill the buffer.
 * Results gather in mData until one of the take methods moves them out.
 */
#include "Dashcam/RecordingReader.h"

#include "Platform/FileSystemName.h"
#include "Platform/SystemLog.h"

#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Positions of the recorder's layout.
constexpr int64_t movieListBase = 4104;     // the "movi" list type; base of index offsets
// Four bytes past the base, behind the list type, so an index offset of 4 names this chunk.
constexpr int64_t firstChunk = 4108;        // first chunk of the movie list
constexpr int64_t indexFromEnd = 1048568;   // index entries begin this far before the end
constexpr int64_t indexEntrySize = 16;
constexpr int64_t chunkHeaderSize = 8;
constexpr int64_t sentenceSize = 75;
// Two 32-bit numbers come before the sentence, 83 bytes of payload in all; with the chunk header a
// GPS record needs 91 bytes of file.
constexpr int64_t gpsRecordSize = 8 + sentenceSize;
constexpr int64_t gSensorRecordSize = 12;
constexpr int64_t largestFile = (int64_t(1) << 31) - 1;
// What one read of the file takes in at least and at most.
constexpr int64_t smallestReadAhead = 256;
constexpr int64_t largestReadAhead = 64 * 1024;
// Records asked for ahead of the one being read: enough to keep a card's
// queue busy, few enough that a playing movie's reads wait behind little.
constexpr size_t recordsAskedAhead = 32;

// Both the index scan and the chunk walk end at the first id this rejects, so an id left out here
// would cut off whatever follows it. The match is exact, case included.
bool isRecordingId(const QString &id)
{
    return id == u"00dc" || id == u"01dc" || id == u"02wb" || id == u"03st" || id == u"04st";
}

QString sentenceForLog(const QString &sentence)
{
    QStringView text(sentence);
    // Strips NUL, CR and LF in whatever mix they end the text, on a view, so the stored sentence
    // keeps its padding. A sentence of padding alone becomes empty.
    while (!text.isEmpty() && (text.back() == QChar(0) || text.back() == u'\r' || text.back() == u'\n'))
        text.chop(1);
    return text.toString();
}

// Copies the bits instead of casting the pointer, which the aliasing rules forbid. For example
// 0x3F800000 gives 1.0.
float floatFromBits(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}

float recordingLengthForFrames(size_t frames)
{
    // The division is done in integers before the conversion to float, and that is what drops the
    // part of a second.
    return float(frames / RecordingReader::framesPerSecond);
}

RecordingReader::RecordingReader(const QString &path)
{
    if (QString reason; !FileSystemName::openExisting(mFile, path, &reason)) {
        mLoadError = QStringLiteral("%1: %2").arg(path, reason);
    } else if (mFile.size() > largestFile) {
        mLoadError = QStringLiteral("%1: file is %2 bytes; recordings of 2 GiB or more are not read")
                         .arg(path, QString::number(mFile.size()));
    } else {
        mSize = mFile.size();
        // Reading one byte shows that the file can be read and not merely opened. An empty file
        // has no byte to try and counts as loaded.
        mLoaded = mSize == 0 || bytesAt(0, 1) != nullptr;
        if (!mLoaded)
            mLoadError = QStringLiteral("%1: %2").arg(path, mReadError);
    }
    if (!mLoaded) {
        // With a size of 0, hasBytes() refuses the non-empty reads that the scan and the record
        // readers ask for, so they end by themselves after a failed load.
        mSize = 0;
        zLogLine(QStringLiteral("Exception: ") + mLoadError);
    }
}

RecordingData RecordingReader::readRecording(const QString &path)
{
    RecordingReader reader(path);
    if (reader.readIndex()) {
        // The result is not looked at: a GPS record that ends its reader early does not keep the
        // G-sensor samples from being read.
        reader.getGPSData();
        reader.getGSensorData();
    }
    return reader.takeData();
}

bool RecordingReader::readIndex()
{
    if (getIdxData()) {
        setFrameWithTotalTime();
        return true;
    }
    // A walk that runs past the end of the file sets no length, though the chunks it met stay in
    // data00dc. Even a successful walk returns false below, because it yields no GPS or G-sensor
    // entries.
    if (getNotIdxData()) {
        zLog("00dcArr Cnt: %d", int(mData.data00dc.size()));
        setFrameWithNotIdxTotalTime();
    }
    return false;
}

RecordingData RecordingReader::takeIndex()
{
    RecordingData index;
    index.idx00dc = std::move(mData.idx00dc);
    index.idx03st = mData.idx03st;
    index.idx04st = mData.idx04st;
    index.data00dc = std::move(mData.data00dc);
    index.mFrameWithTotalTime = mData.mFrameWithTotalTime;
    return index;
}

void RecordingReader::adviseRecordsAhead(const std::vector<RecordingIndexEntry> &entries, size_t reading,
                                         int64_t recordSize) const
{
    // Counts on being called for each record in turn. Record 0 asks for records 0 to 32, record 1
    // adds only 33, record 2 only 34, so no record is asked for twice. With 10 entries the first
    // call asks for all of them and the later loops are empty.
    const size_t first = reading == 0 ? 0 : reading + recordsAskedAhead;
    const size_t end = std::min(entries.size(), reading + recordsAskedAhead + 1);
    for (size_t i = first; i < end; ++i) {
        const int64_t pos = movieListBase + entries[i].offset;
        // An offset outside the file is passed over silently here; the reader logs it when it gets
        // to that record.
        if (hasBytes(pos, recordSize))
            ::posix_fadvise(mFile.handle(), off_t(pos), off_t(recordSize), POSIX_FADV_WILLNEED);
    }
}

bool RecordingReader::hasBytes(int64_t pos, int64_t count) const
{
    // Subtracts instead of adding pos and count, so a huge count cannot overflow; pos <= mSize,
    // tested first, keeps the difference from going negative. In a file of 100 bytes, 4 bytes at
    // 96 pass and 5 do not.
    return pos >= 0 && count >= 0 && pos <= mSize && count <= mSize - pos;
}

void RecordingReader::logReadPastEnd(int64_t pos, int64_t count) const
{
    zLog("Exception: read of %lld bytes at %lld lies outside the file of %lld bytes", (long long)count,
         (long long)pos, (long long)mSize);
}

// The range must lie inside the file, since the length below is cut to mSize - pos. The pointer
// aims into mBuffer and holds only until the next call that refills it, so callers copy or decode
// the bytes at once.
const uchar *RecordingReader::bytesAt(int64_t pos, int64_t count)
{
    if (pos >= mBufferStart && pos + count <= mBufferStart + int64_t(mBuffer.size()))
        return reinterpret_cast<const uchar *>(mBuffer.constData()) + (pos - mBufferStart);
    // Reading on from the end of the last read doubles what is read at
    // once (the index scan); a read elsewhere reads little (a record).
    const bool onward = pos == mBufferStart + int64_t(mBuffer.size());
    // In the index scan this gives 256, 512, 1024 and so on up to 65,536 bytes. These are
    // multiples of the 16-byte entry, so the next id to be read starts exactly at the buffer's end
    // and counts as reading on.
    mReadAhead = onward ? std::clamp(mReadAhead * 2, smallestReadAhead, largestReadAhead) : smallestReadAhead;
    const int64_t length = std::min(std::max(count, mReadAhead), mSize - pos);
    mBuffer.resize(qsizetype(length));
    mBufferStart = pos;
    int64_t done = 0;
    // pread() sets no errno when it returns 0, as it does if the file has become shorter since it
    // was opened; EIO then stands as the reason.
    int error = EIO;
    while (done < length) {
        const ssize_t got = ::pread(mFile.handle(), mBuffer.data() + done, size_t(length - done), off_t(pos + done));
        // A signal interrupted the read before it delivered anything, so it is tried again and not
        // taken as a failure.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = errno;
        if (got <= 0)
            break;
        done += got;
    }
    // Cut to what arrived, or the check at the top would later hand out bytes that were never
    // read.
    mBuffer.resize(qsizetype(done));
    // Falling short of the read-ahead is no failure as long as the bytes asked for are there.
    if (done < count) {
        mReadError = QString::fromLocal8Bit(std::strerror(error));
        return nullptr;
    }
    return reinterpret_cast<const uchar *>(mBuffer.constData());
}

// Puts the number together from little-endian bytes, whatever the machine's own order: 10 00 00 00
// in hex gives 16. A failed read gives 0, which callers cannot tell from a stored 0.
uint32_t RecordingReader::u32At(int64_t pos)
{
    const uchar *p = bytesAt(pos, 4);
    if (!p)
        return 0;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

std::optional<QString> RecordingReader::utf8At(int64_t pos, int64_t count)
{
    const uchar *bytes = bytesAt(pos, count);
    if (!bytes) {
        zLogLine(QStringLiteral("Exception: read of %1 bytes at %2: %3").arg(count).arg(pos).arg(mReadError));
        return std::nullopt;
    }
    // Stateless makes a character cut off at the end of the range an error instead of leaving it
    // pending. ConvertInitialBom keeps a leading byte order mark in the text, where it would
    // otherwise be dropped.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(QByteArrayView(bytes, count));
    // Bad text gives the same empty result as a failed read, but only the failed read has been
    // logged by now.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// A file shorter than 1,048,568 bytes makes the first position negative, so the loop does not run
// and readIndex() goes on to the chunk walk.
bool RecordingReader::getIdxData()
{
    mData.idx00dc.clear();
    mData.idx03st.clear();
    mData.idx04st.clear();
    // The index fills the last 1,048,568 bytes: 65,535 whole entries and 8
    // bytes. The scan stops at the first entry that is not a recording's or
    // at the last whole one, so a full index keeps all its entries.
    for (int64_t pos = mSize - indexFromEnd; pos >= 0 && hasBytes(pos, indexEntrySize); pos += indexEntrySize) {
        std::optional<QString> id = utf8At(pos, 4);
        if (!id || !isRecordingId(*id))
            break;
        std::vector<RecordingIndexEntry> *entries = *id == u"00dc" ? &mData.idx00dc
                                                  : *id == u"03st" ? &mData.idx03st
                                                  : *id == u"04st" ? &mData.idx04st
                                                                   : nullptr;
        // "01dc" and "02wb" entries are known ids: they are not stored, but they must not end the
        // scan either.
        if (!entries)
            continue;
        entries->push_back({std::move(*id), int32_t(u32At(pos + 4)), int32_t(u32At(pos + 8)), int32_t(u32At(pos + 12))});
    }
    const unsigned long count = mData.idx00dc.size();
    zLog("FourCC ARR CNT: %lu", count);
    zLog("Flag ARR CNT: %lu", count);
    zLog("Offset ARR CNT: %lu", count);
    zLog("Size ARR CNT: %lu", count);
    return !mData.idx00dc.empty();
}

bool RecordingReader::getNotIdxData()
{
    mData.data00dc.clear();
    // Without this test a file that failed to load would also be logged as a read past its end.
    if (!mLoaded)
        return false;
    // Positions are 64-bit and sizes unsigned, so each chunk moves the walk
    // at least 8 bytes on and no size field can wrap it; a header that does
    // not lie wholly inside the file ends the walk.
    for (int64_t pos = firstChunk;;) {
        if (!hasBytes(pos, chunkHeaderSize)) {
            logReadPastEnd(pos, chunkHeaderSize);
            return false;
        }
        const std::optional<QString> id = utf8At(pos, 4);
        const uint32_t size = u32At(pos + 4);
        zLogDebugLine(QStringLiteral("VideoFourCCValue: ") + id.value_or(QString()));
        zLogDebug("tVideoSizeValue: %d", int32_t(size));
        // An id that cannot be decoded ends the walk just as a foreign one does, and the chunks
        // found so far count as a complete result.
        if (!id || !isRecordingId(*id))
            return true;
        if (*id == u"00dc")
            mData.data00dc.push_back({*id, size});
        // A chunk at 4108 with a size of 1000 puts the next header at 5116.
        pos += chunkHeaderSize + int64_t(size);
    }
}

void RecordingReader::setFrameWithTotalTime()
{
    mData.mFrameWithTotalTime = recordingLengthForFrames(mData.idx00dc.size());
}

void RecordingReader::setFrameWithNotIdxTotalTime()
{
    mData.mFrameWithTotalTime = recordingLengthForFrames(mData.data00dc.size());
}

bool RecordingReader::getGPSData(const std::atomic<bool> *cancelled)
{
    mData.gps.clear();
    for (size_t i = 0; i < mData.idx03st.size(); ++i) {
        if (cancelled && *cancelled)
            return false;
        adviseRecordsAhead(mData.idx03st, i, chunkHeaderSize + gpsRecordSize);
        const int64_t pos = movieListBase + mData.idx03st[i].offset;
        if (!hasBytes(pos, chunkHeaderSize + gpsRecordSize)) {
            logReadPastEnd(pos, chunkHeaderSize + gpsRecordSize);
            return false;
        }
        std::optional<QString> id = utf8At(pos, 4);
        std::optional<QString> sentence = utf8At(pos + 16, sentenceSize);
        // Ends the reader instead of skipping the record, because a gap would shift the later ones
        // and record i would no longer describe second i.
        if (!id || !sentence) {
            zLog("Exception: GPS record at %lld is not UTF-8 text", (long long)pos);
            return false;
        }
        // One line a record, whatever the debug setting: the sentence up to
        // its end of line (the NUL bytes after it would end a logger's line).
        zLogLine(QStringLiteral("tGpsNmeaDataValue: ") + sentenceForLog(*sentence));
        mData.gps.push_back({std::move(*id), int32_t(u32At(pos + 8)), int32_t(u32At(pos + 12)), std::move(*sentence)});
    }
    return true;
}

bool RecordingReader::getGSensorData(const std::atomic<bool> *cancelled)
{
    mData.gSensor.clear();
    bool complete = true;
    for (size_t i = 0; i < mData.idx04st.size(); ++i) {
        if (cancelled && *cancelled) {
            // Leaves the loop instead of returning, here and at the errors below, so that the
            // counts are logged for a partial result too.
            complete = false;
            break;
        }
        adviseRecordsAhead(mData.idx04st, i, chunkHeaderSize + gSensorRecordSize);
        const int64_t pos = movieListBase + mData.idx04st[i].offset;
        if (!hasBytes(pos, chunkHeaderSize + gSensorRecordSize)) {
            logReadPastEnd(pos, chunkHeaderSize + gSensorRecordSize);
            complete = false;
            break;
        }
        std::optional<QString> id = utf8At(pos, 4);
        if (!id) {
            zLog("Exception: G-sensor record at %lld has an id that is not UTF-8 text", (long long)pos);
            complete = false;
            break;
        }
        mData.gSensor.push_back({std::move(*id), floatFromBits(u32At(pos + 8)), floatFromBits(u32At(pos + 12)),
                                 floatFromBits(u32At(pos + 16))});
    }
    const unsigned long count = mData.gSensor.size();
    zLog("04stCCArr CNT: %lu", count);
    zLog("04stXArr CNT: %lu", count);
    zLog("04stYArr CNT: %lu", count);
    zLog("04stZArr CNT: %lu", count);
    return complete;
}
