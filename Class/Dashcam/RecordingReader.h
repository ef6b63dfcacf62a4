#pragma once
// Reads the recorder's data out of one recording file: the tail index, the
// front-camera chunks (by walking the movie list when there is no index), the
// GPS records and the G-sensor samples, and derives the recording's length.
//
// Each reader reads only the bytes it needs, so a large recording costs
// about what its index and records cost. The bytes are read into one buffer
// (not mapped: a fault for every record's page costs far more than a read). Every read is bounds-checked in 64-bit arithmetic: a read past
// the end logs "Exception: ..." and ends that reader, keeping what it had read.
// Files of 2 GiB or more (the format's positions are 32-bit) are not read:
// they have no index, no walk and length 0.
//
// Runs on the caller's thread; the reader holds the file open while it lives.
#include "Dashcam/RecordingRecords.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <atomic>
#include <optional>

class RecordingReader {
public:
    // The recorder's frame rate, which turns front-camera frames into seconds.
    static constexpr uint32_t framesPerSecond = 30;

    explicit RecordingReader(const QString &path);
    RecordingReader(const RecordingReader &) = delete;
    RecordingReader &operator=(const RecordingReader &) = delete;

    // Runs the whole reading sequence done for a recording: readIndex(),
    // then the GPS and G-sensor records when it found index entries. A
    // missing or unreadable file gives empty data and length 0.
    static RecordingData readRecording(const QString &path);

    // The first step, all an open needs: the index scan with the length, or,
    // when the index has no front-camera entry, the chunk walk and its
    // length (without GPS and G-sensor data). The length is 0 when neither
    // gives one. True when the index names GPS and G-sensor records.
    bool readIndex();

    // True when the file could be read (an empty one as no bytes);
    // otherwise loadError() says why.
    bool isLoaded() const { return mLoaded; }
    const QString &loadError() const { return mLoadError; }

    // Index scan: fills idx00dc, idx03st and idx04st from the index entries
    // that begin 1,048,568 bytes before the end of the file, up to the first
    // entry whose id is not a recording id or the last whole entry. True when
    // at least one front-camera entry was found.
    bool getIdxData();

    // Chunk walk from file position 4108: fills data00dc with the front-camera
    // chunks. True when the walk ended at a chunk with another id; false when
    // the file did not load, or a chunk header or the next chunk lies past
    // the end of the file.
    bool getNotIdxData();

    // The length rule: front-camera frames / 30 in whole seconds, over the
    // index entries or over the walked chunks.
    void setFrameWithTotalTime();
    void setFrameWithNotIdxTotalTime();

    // Read the records that the index names, in index order. True when every
    // named record was read; a record past the end of the file or with an id
    // or sentence that is not UTF-8 ends the reader, the earlier ones kept,
    // and so does *cancelled once set.
    bool getGPSData(const std::atomic<bool> *cancelled = nullptr);
    bool getGSensorData(const std::atomic<bool> *cancelled = nullptr);

    const RecordingData &data() const { return mData; }
    RecordingData takeData() { return std::move(mData); }
    std::vector<GpsRecord> takeGps() { return std::move(mData.gps); }
    std::vector<GSensorRecord> takeGSensor() { return std::move(mData.gSensor); }
    // After readIndex(): what it read, moved out but for the entries of the
    // GPS and G-sensor records, which their readers still read by.
    RecordingData takeIndex();

private:
    bool hasBytes(int64_t pos, int64_t count) const;
    void logReadPastEnd(int64_t pos, int64_t count) const;
    // The bytes at pos, read when the buffer does not hold them; none when
    // the file cannot be read there.
    const uchar *bytesAt(int64_t pos, int64_t count);
    uint32_t u32At(int64_t pos);
    std::optional<QString> utf8At(int64_t pos, int64_t count);
    // Before record `reading` of the entries is read: asks the system to
    // read the records a little ahead into its cache, so that the disk
    // fetches the scattered records side by side instead of one after the
    // other, and yet the movie's own reads are not queued behind all of them.
    void adviseRecordsAhead(const std::vector<RecordingIndexEntry> &entries, size_t reading, int64_t recordSize) const;

    QFile mFile;
    QByteArray mBuffer;
    int64_t mBufferStart = 0;
    int64_t mReadAhead = 0;
    // Why the last read that failed did.
    QString mReadError;
    int64_t mSize = 0;
    bool mLoaded = false;
    QString mLoadError;
    RecordingData mData;
};

// Seconds of recording given by a number of front-camera frames (whole
// seconds, 30 frames a second): 1,799 frames give 59, 29 give 0.
float recordingLengthForFrames(size_t frames);
