/*
 * Runs the reader on its own thread and passes on its results in stages. The index is published
 * under a mutex and a condition variable; GPS and G-sensor records each go through a handover
 * where records and handler may arrive in either order. One atomic flag, shared by the reader and
 * the handovers, cancels the work.
 */
#include "Dashcam/RecordingDataReading.h"

#include "Dashcam/RecordingReader.h"

template <typename Records>
void RecordingDataReading::Handover<Records>::give(Records records, const std::atomic<bool> &cancelled)
{
    std::unique_lock lock(_mutex);
    if (cancelled)
        return;
    if (!_handler) {
        _records = std::move(records);
        return;
    }
    // The handler is moved out and the lock released before the call, so the handler does not run
    // while the mutex is held.
    const std::function<void(Records)> handler = std::move(_handler);
    lock.unlock();
    handler(std::move(records));
}

template <typename Records>
void RecordingDataReading::Handover<Records>::take(std::function<void(Records)> handler,
                                                   const std::atomic<bool> &cancelled)
{
    std::unique_lock lock(_mutex);
    if (cancelled)
        return;
    if (!_records) {
        _handler = std::move(handler);
        return;
    }
    Records records = std::move(*_records);
    // A moved-from optional still counts as filled; the reset marks the records as handed over.
    _records.reset();
    lock.unlock();
    handler(std::move(records));
}

// The thread starts during construction and uses the other members, so _thread must stay declared
// last. The path is captured by copy because the caller's string may be gone before it is read.
RecordingDataReading::RecordingDataReading(const QString &path)
    : _thread([this, path] { read(path); })
{
}

RecordingDataReading::~RecordingDataReading()
{
    // The flag is set before joining, so the join need not wait for all remaining records.
    cancel();
    _thread.join();
}

void RecordingDataReading::cancel()
{
    _cancelled = true;
}

void RecordingDataReading::read(const QString &path)
{
    RecordingReader reader(path);
    const bool hasRecords = reader.readIndex();
    RecordingData index = reader.takeIndex();
    {
        // The inner scope releases the lock before waiters are woken, so they can take it at once.
        std::lock_guard lock(_indexMutex);
        _index = std::move(index);
        _indexDone = true;
    }
    _indexRead.notify_all();
    if (hasRecords)
        reader.getGPSData(&_cancelled);
    // The handover happens even without index records, so a waiting handler still gets its call,
    // with whatever the reader holds.
    _gps.give(reader.takeGps(), _cancelled);
    if (hasRecords)
        reader.getGSensorData(&_cancelled);
    _gSensor.give(reader.takeGSensor(), _cancelled);
}

void RecordingDataReading::waitForIndex()
{
    std::unique_lock lock(_indexMutex);
    // The predicate covers both an index finished before this wait began and a spurious wake-up.
    _indexRead.wait(lock, [this] { return _indexDone; });
}

RecordingData RecordingDataReading::takeIndex()
{
    // This does not wait by itself: call waitForIndex() first, or the index may not be there yet.
    std::lock_guard lock(_indexMutex);
    return std::move(_index);
}

void RecordingDataReading::whenRecordsRead(GpsHandler gps, GSensorHandler gSensor)
{
    _gps.take(std::move(gps), _cancelled);
    _gSensor.take(std::move(gSensor), _cancelled);
}
