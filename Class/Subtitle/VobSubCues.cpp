#include "Subtitle/VobSubCues.h"

#include "Subtitle/ImageArena.h"

namespace {

// Seconds of a 90 kHz time, whole milliseconds first.
float secondsOf(uint32_t pts)
{
    return float(pts / 90) / 1000.0f;
}

}

void vobSubDecodeStream(vsub_handle &handle, uint32_t i, spudec &decoder,
                        const std::function<void(VobSubCue &&)> &sink, const std::atomic<bool> *cancel)
{
    vsub_rewind_stream(handle, i);
    const uint8_t *data = nullptr;
    int64_t pts = 0;
    int64_t size;
    // The stop display of a unit shows the picture of its start display: the
    // image is made once and shared.
    QImage image;
    ImageArena arena;
    uint32_t imageX = 0;
    uint64_t imageSerial = 0;
    while ((size = vsub_next_packet(handle, int(i), &data, &pts)) >= 0) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            break;
        spuDecoderAssemble(decoder, data, size_t(size), uint32_t(pts));
        while (!decoder.queue.empty()) {
            spuDecoderAdvance(decoder, decoder.queue.front().startPts);
            if (decoder.endPts == kSpuNoEnd)
                decoder.endPts = decoder.startPts + kVobSubDefaultDuration;
            if (spuDecoderChanged(decoder) && decoder.width && decoder.height) {
                if (decoder.pictureSerial != imageSerial) {
                    image = spuDecoderImage(decoder, &imageX, &arena);
                    imageSerial = decoder.pictureSerial;
                }
                VobSubCue cue;
                cue.image = image;
                cue.x = imageX;
                cue.y = decoder.startRow;
                cue.beginTime = secondsOf(decoder.startPts);
                cue.endTime = secondsOf(decoder.endPts);
                if (!cue.image.isNull())
                    sink(std::move(cue));
            }
            if (decoder.nowPts >= decoder.startPts && decoder.nowPts < decoder.endPts && decoder.imageSize)
                decoder.changed = 0;
        }
    }
    spuDecoderReset(decoder);
}
