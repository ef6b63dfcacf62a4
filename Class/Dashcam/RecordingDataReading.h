#pragma once
// Reads a recording's own data on a thread of its own, in steps: first the
// index and the length, which an open needs; then the GPS records, then the
// G-sensor samples. The records lie scattered through the file, so that on
// a cold cache or a slow card they take far longer than the first picture,
// and the samples ten times longer than the GPS records. The open waits for
// the first step only and is handed each kind of record when it is read.
#include "Dashcam/RecordingRecords.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class RecordingDataReading {
public:
    using GpsHandler = std::function<void(std::vector<GpsRecord> gps)>;
    using GSensorHandler = std::function<void(std::vector<GSensorRecord> gSensor)>;

    explicit RecordingDataReading(const QString &path);
    // Cancels the reading and waits for its thread, which stops at the next
    // record.
    ~RecordingDataReading();
    RecordingDataReading(const RecordingDataReading &) = delete;
    RecordingDataReading &operator=(const RecordingDataReading &) = delete;

    // The records are no longer wanted: no handler is called any more.
    void cancel();
    // Waits for the first step; then takeIndex() gives the index entries,
    // the walked chunks and the length (no GPS or G-sensor data), once.
    void waitForIndex();
    RecordingData takeIndex();
    // Calls each handler once with its records (none for a file without
    // index records): on the reading's thread when they are read later, at
    // once on the caller's when they already are. Not once cancelled.
    void whenRecordsRead(GpsHandler gps, GSensorHandler gSensor);

private:
    // Records handed to a handler once, whichever of the two comes first.
    template <typename Records>
    class Handover {
    public:
        void give(Records records, const std::atomic<bool> &cancelled);
        void take(std::function<void(Records)> handler, const std::atomic<bool> &cancelled);

    private:
        std::mutex _mutex;
        std::optional<Records> _records;
        std::function<void(Records)> _handler;
    };

    void read(const QString &path);

    std::atomic<bool> _cancelled = false;
    std::mutex _indexMutex;
    std::condition_variable _indexRead;
    bool _indexDone = false;
    RecordingData _index;
    Handover<std::vector<GpsRecord>> _gps;
    Handover<std::vector<GSensorRecord>> _gSensor;
    std::thread _thread;
};
