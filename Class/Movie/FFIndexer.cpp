#include "Movie/FFIndexer.h"

#include "Movie/ZMovie.h"
#include "Platform/SystemLog.h"

#include <algorithm>
#include <pthread.h>

namespace {

// An AVI chunk's header (four-character id, 32-bit size) comes before its data.
constexpr int64_t chunkHeaderSize = 8;

// What a stalled read of the second open waits for at most.
constexpr double openSeconds = 20;

}

std::unique_ptr<FFIndexer> FFIndexer::initWithMovie(ZMovie &movie, const std::atomic<bool> &quitFlag,
                                                    AVFormatContext *formatContext, int streamIndex,
                                                    std::mutex &frameReadMutex, const Pacing &pacing)
{
    const QUrl url = movie.url();
    if (!formatContext || !url.isLocalFile() || streamIndex < 0 ||
        unsigned(streamIndex) >= formatContext->nb_streams)
        return nullptr;
    auto io = std::make_unique<GrowingFileIO>(url.toLocalFile());
    if (!io->isOpen())
        return nullptr;
    auto interrupt = std::make_unique<ReadInterrupt>();
    interrupt->setCancelFlag(&quitFlag);
    interrupt->setDeadline(openSeconds);
    AVFormatContext *opened = avformat_alloc_context();
    if (!opened)
        return nullptr;
    opened->pb = io->context();
    opened->flags |= AVFMT_FLAG_CUSTOM_IO;
    opened->interrupt_callback = interrupt->callback();
    if (avformat_open_input(&opened, nullptr, formatContext->iformat, nullptr) < 0)
        return nullptr;
    FormatContextPtr context(opened);
    // The header gives the streams and their kinds, all the walk through the
    // chunks needs: no stream-information read, which decodes pictures.
    if (interrupt->isInterrupted() || context->nb_streams != formatContext->nb_streams ||
        context->streams[streamIndex]->codecpar->codec_type !=
            formatContext->streams[streamIndex]->codecpar->codec_type)
        return nullptr;
    interrupt->clearDeadline();
    return std::unique_ptr<FFIndexer>(new FFIndexer(movie, quitFlag, formatContext, streamIndex,
                                                    frameReadMutex, pacing, std::move(io),
                                                    std::move(interrupt), std::move(context)));
}

FFIndexer::FFIndexer(ZMovie &movie, const std::atomic<bool> &quitFlag, AVFormatContext *formatContext,
                     int streamIndex, std::mutex &frameReadMutex, const Pacing &pacing,
                     std::unique_ptr<GrowingFileIO> io, std::unique_ptr<ReadInterrupt> interrupt,
                     FormatContextPtr indexContext)
    : FFContext(indexContext->streams[streamIndex], streamIndex),
      _movie(movie),
      _quitFlag(quitFlag),
      _formatContext(formatContext),
      _frameReadMutex(frameReadMutex),
      _pacing(pacing),
      _io(std::move(io)),
      _readInterrupt(std::move(interrupt)),
      _indexContext(std::move(indexContext)),
      _packet(av_packet_alloc()),
      _streamUnits(_indexContext->nb_streams)
{
    _knownFileSize = _io->currentSize();
    _running = _packet != nullptr;
    if (_running)
        _thread = std::thread(&FFIndexer::indexingThreadFunc, this);
}

FFIndexer::~FFIndexer()
{
    _stopRequested = true;
    // A read under way gives up too.
    _readInterrupt->setCancelFlag(&_stopRequested);
    wakeUp();
    waitForFinish();
    // The demuxing context goes before the I/O it reads through.
    _indexContext.reset();
}

void FFIndexer::waitForFinish()
{
    if (_thread.joinable())
        _thread.join();
}

void FFIndexer::indexingThreadFunc()
{
    pthread_setname_np(pthread_self(), "zmovie-indexer");
    int steps = 0;
    while (!quitRequested()) {
        // No pause while a seek waits for the index.
        if (_signal.waitUntil([this] { return quitRequested() || isWanted(); }, _pacing.stepPause) &&
            quitRequested())
            break;
        makeIndex();
        _movie.indexedDurationUpdated(_indexingTime);
        _stepDone.notify();
        if (++steps >= _pacing.stepsPerSizeCheck) {
            updateFileSize();
            steps = 0;
        }
    }
    _running = false;
    _stepDone.notify();
}

void FFIndexer::indexUpTo(float time)
{
    _signal.change([&] { _wantedTime = time; });
    _stepDone.waitUntil([this] { return quitRequested() || !_running || !isWanted(); });
    _wantedTime = -1;
}

void FFIndexer::makeIndex()
{
    AVPacket *packet = _packet.get();
    int indexedStreamPackets = 0;
    while (indexedStreamPackets < packetsPerStep) {
        if (quitRequested())
            return;
        // A growing file may not hold the whole of a packet being written:
        // four of the largest packets beyond the last one read must be there.
        const int64_t size = _io->currentSize();
        if (size < 4 * int64_t(_maxFrameSize) + _indexingPosition ||
            av_read_frame(_indexContext.get(), packet) < 0) {
            _finished = true;
            return;
        }
        addIndexEntry(*packet);
        if (packet->stream_index == _streamIndex)
            ++indexedStreamPackets;
        _maxFrameSize = std::max(_maxFrameSize, packet->size);
        if (packet->pos >= 0)
            _indexingPosition = packet->pos;
        av_packet_unref(packet);
    }
}

void FFIndexer::addIndexEntry(const AVPacket &packet)
{
    if (packet.stream_index < 0 || unsigned(packet.stream_index) >= _formatContext->nb_streams ||
        packet.pos < chunkHeaderSize || packet.dts == AV_NOPTS_VALUE)
        return;
    const bool key = packet.flags & AV_PKT_FLAG_KEY;
    const int64_t timestamp = indexTimestamp(packet);
    AVStream *stream = _formatContext->streams[packet.stream_index];
    {
        std::lock_guard lock(_frameReadMutex);
        av_add_index_entry(stream, packet.pos - chunkHeaderSize, timestamp, packet.size, 0,
                           key ? AVINDEX_KEYFRAME : 0);
    }
    if (packet.stream_index == _streamIndex && key) {
        const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        _indexingTime = float(double(packet.dts - start) * av_q2d(stream->time_base));
    }
}

int64_t FFIndexer::indexTimestamp(const AVPacket &packet)
{
    // The AVI demuxer counts an audio stream cut in samples in bytes in its
    // index, and gives the packets' time stamps in samples: the second
    // packet tells which of the two the stream is.
    StreamUnits &units = _streamUnits[size_t(packet.stream_index)];
    const AVCodecParameters *parameters = _indexContext->streams[packet.stream_index]->codecpar;
    if (!units.factorKnown && units.previousDts != AV_NOPTS_VALUE && packet.dts > units.previousDts) {
        const int64_t ticks = packet.dts - units.previousDts;
        const int blockAlign = parameters->block_align;
        if (parameters->codec_type == AVMEDIA_TYPE_AUDIO && blockAlign > 1 &&
            ticks * blockAlign == units.previousSize)
            units.factor = blockAlign;
        units.factorKnown = true;
    }
    units.previousDts = packet.dts;
    units.previousSize = packet.size;
    return packet.dts * units.factor;
}

void FFIndexer::updateFileSize()
{
    const int64_t size = _io->currentSize();
    if (size <= _knownFileSize)
        return;
    zLogDebug("FFIndexer: the file grew to %lld bytes", static_cast<long long>(size));
    _knownFileSize = size;
    _finished = false;
    _io->forgetEndOfFile();
}
