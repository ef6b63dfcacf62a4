#pragma once
// The recorder's own records inside a recording: the entries of its tail
// index, its GPS records and G-sensor samples, and the front-camera chunks met
// when the movie list is walked without an index.
#include <QString>
#include <cstdint>
#include <vector>

// One 16-byte entry of the index chunk that ends a recording.
struct RecordingIndexEntry {
    QString fourCC;      // "00dc", "01dc", "02wb", "03st" or "04st"
    int64_t flags = 0;   // stored, not used
    int64_t offset = 0;  // chunk position relative to file position 4104
    int64_t size = 0;    // stored, not used
};

// The payload of a "03st" chunk: one GPS record per second of recording.
struct GpsRecord {
    QString fourCC;
    int32_t frameNumber = 0;  // stored, not used
    int32_t dataSize = 0;     // stored, not used
    QString sentence;         // an RMC sentence, always 75 bytes (NUL padding kept)
};

// The payload of a "04st" chunk: one sample of the three-axis G-sensor, in the
// recorder's unit.
struct GSensorRecord {
    QString fourCC;
    float x = 0;
    float y = 0;
    float z = 0;
};

// A front-camera chunk met by the chunk walk: its id and payload size.
struct RecordingChunk {
    QString fourCC;
    uint32_t size = 0;
};

// Everything read out of one recording before it is opened for playback.
struct RecordingData {
    std::vector<RecordingIndexEntry> idx00dc;  // index entries of the front camera
    std::vector<RecordingIndexEntry> idx03st;  // index entries of the GPS records
    std::vector<RecordingIndexEntry> idx04st;  // index entries of the G-sensor samples
    std::vector<RecordingChunk> data00dc;      // front-camera chunks found by the walk
    std::vector<GpsRecord> gps;                // record i describes second i
    std::vector<GSensorRecord> gSensor;        // evenly spread over the recording
    float mFrameWithTotalTime = 0;             // length in whole seconds, 0 when unknown
};
