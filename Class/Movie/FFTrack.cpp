/*
 * Supplies the marker packets and the opening, closing and hand-out handshake that the tracks
 * build on. initTrack opens the decoder and cleanupTrack frees it once the track no longer runs;
 * in between, endDataPopping wakes whoever sleeps in waitForDataPoppingEnd.
 */
#include "Movie/FFTrack.h"

#include "Platform/FatalAssert.h"

namespace {

AVPacket markerPacket(const char *payload)
{
    AVPacket packet{};
    packet.pts = packet.dts = AV_NOPTS_VALUE;
    packet.pos = -1;
    packet.data = reinterpret_cast<uint8_t *>(const_cast<char *>(payload));
    return packet;
}

const char flushPayload[] = "FLUSH";
const char endOfStreamPayload[] = "END";

}

AVPacket *FFTrack::flushPacket()
{
    static AVPacket marker = markerPacket(flushPayload);
    return &marker;
}

AVPacket *FFTrack::endOfStreamPacket()
{
    static AVPacket marker = markerPacket(endOfStreamPayload);
    return &marker;
}

bool FFTrack::isFlushPacket(const AVPacket *packet)
{
    return packet->data == flushPacket()->data;
}

bool FFTrack::isEndOfStreamPacket(const AVPacket *packet)
{
    return packet->data == endOfStreamPacket()->data;
}

bool FFTrack::initTrack(int *errorCode)
{
    if (!initContext(errorCode)) {
        setFailed();
        return false;
    }
    _dataPoppingStarted = false;
    _opened = true;
    return true;
}

void FFTrack::cleanupTrack()
{
    Z_ASSERT(!_running);
    _opened = false;
    cleanupContext();
}

void FFTrack::waitForDataPoppingEnd() const
{
    // The loop reads the flag again after waking, as a new hand-out may have raised it meanwhile.
    while (_dataPoppingStarted)
        _dataPoppingStarted.wait(true);
}

void FFTrack::endDataPopping()
{
    // Lowered before the notify: a waiter woken with the flag still up would go back to sleep.
    _dataPoppingStarted = false;
    _dataPoppingStarted.notify_all();
}

void FFTrack::putPacket(AVPacket *packet)
{
    av_packet_unref(packet);
}
