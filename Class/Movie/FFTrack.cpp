#include "Movie/FFTrack.h"

#include "Platform/FatalAssert.h"

#include <chrono>
#include <thread>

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
    if (!initContext(errorCode))
        return false;
    _dataPoppingStarted = false;
    return true;
}

void FFTrack::cleanupTrack()
{
    Z_ASSERT(!_running);
    cleanupContext();
}

void FFTrack::quit()
{
    while (_running)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

void FFTrack::putPacket(AVPacket *packet)
{
    av_packet_unref(packet);
}
