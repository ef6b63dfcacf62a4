#pragma once
// The timed byte ring between the audio decoder and the output: 16-bit
// interleaved samples put in at the rear by the command thread and taken
// from the front by the render callback, with the movie time of the byte just
// after the last one put. It holds at most capacity - 1 bytes. Every
// operation holds the queue's lock for no longer than one copy.
#include <cstdint>
#include <memory>
#include <mutex>

class AudioDataQueue {
public:
    explicit AudioDataQueue(uint32_t capacity);

    void clear();
    bool isEmpty() const;
    bool isFull() const;

    int bitRate() const;          // bytes per second of the queued samples
    void setBitRate(int bytesPerSecond);

    uint32_t dataSize() const;    // bytes queued
    uint32_t freeSize() const;    // bytes that still fit
    double lastTime() const;      // time just after the last byte put

    // Copies size bytes in at the rear; their first byte plays at `time`.
    // false, and nothing changes, when fewer than size bytes are free.
    bool putData(const uint8_t *bytes, uint32_t size, double time);
    // Copies size bytes out of the front into destination and gives the time
    // just after them; false, and nothing changes, when fewer are queued.
    bool getData(uint8_t *destination, uint32_t size, double *time);
    // Drops `seconds` of samples from the front, in whole frames of
    // channels x 2 bytes and at most what is queued; gives the time of the
    // first byte left.
    void removeDataDuring(double seconds, int channels, double *time);
    // The time of the first queued byte.
    double firstTime() const;

private:
    uint32_t dataSizeLocked() const;
    double firstTimeLocked() const;

    int _bitRate = 0;
    std::unique_ptr<uint8_t[]> _data;
    mutable std::mutex _mutex;
    double _time = 0;
    uint32_t _capacity;
    uint32_t _front = 0;
    uint32_t _rear = 0;
};
