#pragma once
// The timed byte ring between the audio decoder and the output: 16-bit
// interleaved samples put in at the rear by the command thread and taken
// from the front by the render callback, with the movie time of the byte just
// after the last one put. It holds at most capacity - 1 bytes.
//
// One producer (putData, clear, setBitRate) and one consumer (getData,
// removeDataDuring). No operation locks or waits: each side copies into or
// out of the part of the ring the other side does not touch, then publishes
// its new end. The rear and its time are published together through a
// sequence counter, so the consumer never pairs a rear with another put's
// time. clear() moves the front as well: it is called while the consumer is
// held off (the movie's play lock) or gone.
#include <atomic>
#include <cstdint>
#include <memory>

class AudioDataQueue {
public:
    explicit AudioDataQueue(uint32_t capacity);

    void clear();
    bool isEmpty() const;
    bool isFull() const;

    double bitRate() const;       // bytes per second of movie time of the queued samples
    void setBitRate(double bytesPerSecond);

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
    struct Rear {
        uint32_t offset;
        double time;
    };
    Rear rear() const;
    void publishRear(uint32_t offset, double time);
    uint32_t sizeBetween(uint32_t front, uint32_t rear) const { return (rear + _capacity - front) % _capacity; }

    std::atomic<double> _bitRate{0};
    std::unique_ptr<uint8_t[]> _data;
    uint32_t _capacity;
    std::atomic<uint32_t> _front{0};
    // Odd while the producer changes the rear and its time.
    std::atomic<uint32_t> _rearSequence{0};
    std::atomic<uint32_t> _rear{0};
    std::atomic<double> _time{0};
};
