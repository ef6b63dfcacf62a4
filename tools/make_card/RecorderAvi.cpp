/*
 * Lays out a recording as one AVI file in memory: headers padded with a JUNK chunk to a fixed
 * offset, the movi list, then an idx1 chunk of fixed size. recorderAvi() checks that the plan
 * fits, writes the parts in file order through Writer, and collects an index entry for each chunk
 * of movi as it goes. Sizes known later are patched into places reserved earlier. Frames,
 * sentences, sound and G-sensor samples come from the plan and are interleaved second by second.
 */
#include "RecorderAvi.h"

#include <QtEndian>
#include <cstring>

namespace {

constexpr qsizetype movieListAt = 4096;
constexpr qsizetype indexChunkSize = 1048576;  // id, size and 65,535 entries of 16 bytes + 8 bytes
constexpr qsizetype indexSlots = 65535;
constexpr quint32 keyFrameFlag = 0x10;         // AVIIF_KEYFRAME
constexpr qsizetype sentenceBytes = 75;

// Appends little-endian fields to one growing buffer. begin() returns the payload's start, which
// the matching end() needs; a list must be ended after the chunks inside it, since its size is
// taken from the buffer's length at that moment.
class Writer {
public:
    QByteArray bytes;

    void u16(quint16 v) { little(v); }
    void u32(quint32 v) { little(v); }
    void id(const char *fourCC) { bytes.append(fourCC, 4); }
    // Starts a chunk whose size is patched by end().
    qsizetype begin(const char *fourCC)
    {
        id(fourCC);
        u32(0);
        return bytes.size();
    }
    void end(qsizetype payloadStart) { patch(payloadStart - 4, quint32(bytes.size() - payloadStart)); }
    void patch(qsizetype at, quint32 v) { qToLittleEndian(v, bytes.data() + at); }

private:
    template <typename T> void little(T v)
    {
        char b[sizeof(T)];
        qToLittleEndian(v, b);
        bytes.append(b, sizeof(T));
    }
};

struct IndexEntry {
    // Points at a string literal, so it stays valid without a copy.
    const char *fourCC;
    quint32 flags;
    quint32 offset;
    quint32 size;
};

void streamHeader(Writer &w, const char *type, const char *handler, quint32 scale, quint32 rate, quint32 length,
                  quint32 bufferSize, quint32 sampleSize, int width, int height)
{
    const qsizetype strh = w.begin("strh");
    w.id(type);
    // Appended by count, as the sound stream's handler is four zero bytes.
    w.bytes.append(handler, 4);
    w.u32(0);  // flags
    w.u16(0);  // priority
    w.u16(0);  // language
    w.u32(0);  // initial frames
    w.u32(scale);
    w.u32(rate);
    w.u32(0);  // start
    w.u32(length);
    w.u32(bufferSize);
    w.u32(0xffffffff);  // quality
    w.u32(sampleSize);
    w.u16(0);
    w.u16(0);
    w.u16(quint16(width));
    w.u16(quint16(height));
    w.end(strh);
}

void videoStreamList(Writer &w, int width, int height, quint32 frames, quint32 bufferSize)
{
    const qsizetype strl = w.begin("LIST");
    w.id("strl");
    // Rate over scale is the frame rate, 30 / 1; a sample size of 0 marks chunks of varying size.
    streamHeader(w, "vids", "H264", 1, EncodedStreams::framesPerSecond, frames, bufferSize, 0, width, height);
    const qsizetype strf = w.begin("strf");
    w.u32(40);
    w.u32(quint32(width));
    w.u32(quint32(height));
    w.u16(1);   // planes
    w.u16(24);  // bits per pixel
    w.id("H264");
    w.u32(quint32(width * height * 3));
    w.u32(0);
    w.u32(0);
    w.u32(0);
    w.u32(0);
    w.end(strf);
    w.end(strl);
}

void soundStreamList(Writer &w, quint32 samples, quint32 bufferSize)
{
    const qsizetype strl = w.begin("LIST");
    w.id("strl");
    // 16000 / 2 gives 8000 samples a second, of two bytes each; length counts samples, not chunks.
    streamHeader(w, "auds", "\0\0\0\0", 2, EncodedStreams::soundRate * 2, samples, bufferSize, 2, 0, 0);
    const qsizetype strf = w.begin("strf");
    w.u16(1);  // PCM
    w.u16(1);  // mono
    w.u32(EncodedStreams::soundRate);
    w.u32(EncodedStreams::soundRate * 2);
    w.u16(2);   // block align
    w.u16(16);  // bits per sample
    w.u16(0);
    w.end(strf);
    w.end(strl);
}

QByteArray floatBytes(const std::array<float, 3> &sample)
{
    QByteArray bytes(12, '\0');
    for (int i = 0; i < 3; ++i) {
        quint32 bits;
        std::memcpy(&bits, &sample[size_t(i)], 4);
        qToLittleEndian(bits, bytes.data() + 4 * i);
    }
    return bytes;
}

QByteArray gpsRecord(int second, const QByteArray &sentence)
{
    QByteArray record(8, '\0');
    // The number of the second's first frame: second 2 gives 60.
    qToLittleEndian(quint32(second * EncodedStreams::framesPerSecond), record.data());
    qToLittleEndian(quint32(sentence.size()), record.data() + 4);
    // Cut or zero-filled to 75 bytes, so a record is 83 bytes long; a 72-byte sentence gets three
    // zeros.
    record += sentence.left(sentenceBytes).leftJustified(sentenceBytes, '\0');
    return record;
}

}

std::optional<QByteArray> recorderAvi(const RecordingPlan &plan, QString *error)
{
    const EncodedStreams &streams = *plan.streams;
    const int frames = plan.seconds * EncodedStreams::framesPerSecond;
    // Per second: a frame from both cameras 30 times, one GPS record, and a sound and a G-sensor
    // chunk per sample period.
    const qsizetype chunksPerSecond = 2 * EncodedStreams::framesPerSecond + 1 + 2 * gSensorPerSecond;
    // Checked before writing, because the loops below index the frames and sentences directly and
    // the index must fit its fixed chunk.
    if (plan.seconds * chunksPerSecond > indexSlots || size_t(frames) > streams.front.size()
        || size_t(frames) > streams.rear.size() || plan.sentences.size() < size_t(plan.seconds)
        || plan.gSensor.size() < size_t(plan.seconds * gSensorPerSecond)) {
        *error = QString("a recording of %1 s does not fit the recorder's index or the streams given").arg(plan.seconds);
        return std::nullopt;
    }
    const qsizetype soundPerChunk = qsizetype(EncodedStreams::soundRate) * 2 / gSensorPerSecond;
    const int framesPerTenth = EncodedStreams::framesPerSecond / gSensorPerSecond;

    Writer w;
    w.id("RIFF");
    w.u32(0);
    w.id("AVI ");
    const qsizetype hdrl = w.begin("LIST");
    w.id("hdrl");
    const qsizetype avih = w.begin("avih");
    w.u32(1000000 / EncodedStreams::framesPerSecond);
    w.u32(0);  // max bytes per second, patched below
    w.u32(0);
    w.u32(0x10 | 0x100);  // has index, interleaved
    w.u32(quint32(frames));
    w.u32(0);
    w.u32(3);  // streams: front, rear, sound
    w.u32(0);  // suggested buffer size, patched below
    w.u32(quint32(streams.frontWidth));
    w.u32(quint32(streams.frontHeight));
    for (int i = 0; i < 4; ++i)
        w.u32(0);
    w.end(avih);
    const qsizetype avihAt = avih;
    quint32 largestFront = 0, largestRear = 0;
    for (int f = 0; f < frames; ++f) {
        largestFront = std::max(largestFront, quint32(streams.front[size_t(f)].data.size()));
        largestRear = std::max(largestRear, quint32(streams.rear[size_t(f)].data.size()));
    }
    videoStreamList(w, streams.frontWidth, streams.frontHeight, quint32(frames), largestFront);
    videoStreamList(w, streams.rearWidth, streams.rearHeight, quint32(frames), largestRear);
    soundStreamList(w, quint32(plan.seconds * EncodedStreams::soundRate), quint32(soundPerChunk));
    w.end(hdrl);
    const qsizetype junk = w.begin("JUNK");
    // The zeros end the JUNK payload at byte 4096, where the movi list must begin for the index
    // offsets to hold.
    w.bytes.append(movieListAt - w.bytes.size(), '\0');
    w.end(junk);

    const qsizetype movi = w.begin("LIST");
    w.id("movi");
    std::vector<IndexEntry> index;
    index.reserve(size_t(plan.seconds * chunksPerSecond));
    const auto chunk = [&](const char *fourCC, const QByteArray &payload, quint32 flags) {
        // Taken before the chunk is written, so it is the place of the chunk's own id, counted
        // from the word movi at 4104: the first chunk, at 4108, gets offset 4.
        index.push_back({fourCC, flags, quint32(w.bytes.size() - (movieListAt + 8)), quint32(payload.size())});
        w.id(fourCC);
        w.u32(quint32(payload.size()));
        w.bytes.append(payload);
    };
    quint64 totalBytes = 0;
    for (int second = 0; second < plan.seconds; ++second) {
        chunk("03st", gpsRecord(second, plan.sentences[size_t(second)]), 0);
        for (int f = second * EncodedStreams::framesPerSecond; f < (second + 1) * EncodedStreams::framesPerSecond; ++f) {
            const EncodedFrame &front = streams.front[size_t(f)];
            const EncodedFrame &rear = streams.rear[size_t(f)];
            chunk("00dc", front.data, front.keyFrame ? keyFrameFlag : 0);
            chunk("01dc", rear.data, rear.keyFrame ? keyFrameFlag : 0);
            totalBytes += quint64(front.data.size() + rear.data.size());
            // Sound and G-sensor data follow the last frame of their period: with a framesPerTenth
            // of 3, f = 5 gives tenth 1.
            if ((f + 1) % framesPerTenth == 0) {
                const qsizetype tenth = f / framesPerTenth;
                chunk("02wb", streams.sound.mid(tenth * soundPerChunk, soundPerChunk), keyFrameFlag);
                chunk("04st", floatBytes(plan.gSensor[size_t(tenth)]), 0);
            }
        }
    }
    w.end(movi);
    // Patches the fields at 4 and 28 of the avih payload; the first is the average picture bytes a
    // second plus 16000 bytes of sound.
    w.patch(avihAt + 4, quint32(totalBytes / quint64(plan.seconds) + quint64(EncodedStreams::soundRate) * 2));
    w.patch(avihAt + 28, std::max({largestFront, largestRear, quint32(soundPerChunk)}));

    const qsizetype idx1 = w.begin("idx1");
    if (plan.withIndexEntries) {
        for (const IndexEntry &entry : index) {
            w.id(entry.fourCC);
            w.u32(entry.flags);
            w.u32(entry.offset);
            w.u32(entry.size);
        }
    }
    // idx1 - 8 is where the chunk header starts, so header and payload fill exactly 1048576 bytes.
    // The check at the top leaves at least 8 bytes to fill; without entries the payload is zeros
    // throughout.
    w.bytes.append(idx1 + indexChunkSize - 8 - w.bytes.size(), '\0');
    w.end(idx1);
    // The RIFF size leaves out its own id and size field.
    w.patch(4, quint32(w.bytes.size() - 8));
    return std::move(w.bytes);
}
