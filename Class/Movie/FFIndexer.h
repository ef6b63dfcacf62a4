#pragma once
// Builds the seek index of an AVI movie whose own index is missing or covers
// only part of the file (a recording cut off when the card was pulled, or
// one still being written). It opens the file a second time, reads it packet
// by packet on a thread of its own and adds an index entry for every packet
// to the movie's playback context, under the movie's frame-read lock. After
// each step it tells the movie how far the index reaches; it follows a file
// that grows and ends as soon as the movie's quit flag is set.
//
// The playback context's AVI demuxer keeps the larger of the size the file
// had when it was opened and the size its RIFF header declares: entries
// beyond both can be added, yet that demuxer skips the chunks there.
#include "Movie/FFContext.h"
#include "Movie/GrowingFileIO.h"
#include "Movie/ReadInterrupt.h"
#include "Movie/WakeSignal.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class ZMovie;

struct FFIndexerPacing {
    // The pause between two steps, each of at most 30 packets of the
    // indexed stream: the indexer takes a bounded share of the disk.
    std::chrono::milliseconds stepPause{100};
    // Every this many steps the indexer looks whether the file has grown.
    int stepsPerSizeCheck = 51;
};

class FFIndexer : public FFContext {
public:
    using Pacing = FFIndexerPacing;
    static constexpr int packetsPerStep = 30;

    // Opens the movie's file again and starts indexing `streamIndex` (the
    // main video stream) into `formatContext`; none when the file does not
    // open or its streams differ. `quitFlag` is the movie's: once it is set
    // the indexer stops reading and its thread ends.
    static std::unique_ptr<FFIndexer> initWithMovie(ZMovie &movie, const std::atomic<bool> &quitFlag,
                                                    AVFormatContext *formatContext, int streamIndex,
                                                    std::mutex &frameReadMutex, const Pacing &pacing = {});
    // Ends the thread (at once, also in a pause or a stalled read), then
    // closes the indexer's own context.
    ~FFIndexer() override;

    // Returns when the indexing thread has ended; the quit flag must be set.
    void waitForFinish();
    // Wakes the thread from its pause to see the quit flag.
    void wakeUp() { _signal.notify(); }

    bool isRunning() const { return _running; }
    // The indexer has caught up with the end of the file.
    bool isFinished() const { return _finished; }
    // Seconds of the last key picture of the indexed stream indexed.
    float indexingTime() const { return _indexingTime; }
    // Indexes without pausing until the index reaches `time` (seconds of the
    // indexed stream) or the end of the file, and returns then, or once the
    // movie quits. A seek beyond the part indexed so far waits for it, so
    // that it starts from the key picture at or before its target and not
    // from the last one indexed.
    void indexUpTo(float time);

private:
    FFIndexer(ZMovie &movie, const std::atomic<bool> &quitFlag, AVFormatContext *formatContext,
              int streamIndex, std::mutex &frameReadMutex, const Pacing &pacing,
              std::unique_ptr<GrowingFileIO> io, std::unique_ptr<ReadInterrupt> interrupt,
              FormatContextPtr indexContext);

    // How one stream's time stamps map to the demuxer's index time stamps.
    struct StreamUnits {
        int64_t previousDts = AV_NOPTS_VALUE;
        int previousSize = 0;
        // Index time stamp units per decoding time stamp: bytes per sample
        // for an audio stream cut in samples, else 1.
        int64_t factor = 1;
        bool factorKnown = false;
    };

    bool quitRequested() const { return _quitFlag || _stopRequested; }
    // A seek waits for the index to reach a time not reached yet.
    bool isWanted() const { return _wantedTime > _indexingTime && !_finished; }
    // One step: at most 30 packets of the indexed stream (thread only).
    void makeIndex();
    void addIndexEntry(const AVPacket &packet);
    int64_t indexTimestamp(const AVPacket &packet);
    // Follows growth of the file (thread only).
    void updateFileSize();
    void indexingThreadFunc();

    ZMovie &_movie;
    const std::atomic<bool> &_quitFlag;
    AVFormatContext *_formatContext;   // the movie's playback context
    std::mutex &_frameReadMutex;
    const Pacing _pacing;
    std::unique_ptr<GrowingFileIO> _io;
    std::unique_ptr<ReadInterrupt> _readInterrupt;
    FormatContextPtr _indexContext;
    PacketPtr _packet;
    std::vector<StreamUnits> _streamUnits;
    int32_t _maxFrameSize = 0;
    std::atomic<float> _indexingTime{0};
    int64_t _indexingPosition = 0;
    int64_t _knownFileSize = 0;
    std::atomic<bool> _running{false};
    std::atomic<bool> _finished{false};
    std::atomic<bool> _stopRequested{false};
    WakeSignal _signal;
    // The time a waiting seek wants indexed (none below 0), and the signal of
    // each step done, which that seek waits on.
    std::atomic<float> _wantedTime{-1};
    WakeSignal _stepDone;
    std::thread _thread;
};
