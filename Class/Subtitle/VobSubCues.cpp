/*
 * Drives the decoder over a stream's packets and hands out a cue for each changed, visible
 * picture. Each packet is assembled first, then the display queue is drained by moving the
 * decoder's clock to the start of the packet at its front, so no real time is waited for. The
 * decoder is reset when the loop ends, after a cancel too.
 */
#include "Subtitle/VobSubCues.h"

namespace {

// Seconds of a 90 kHz time, whole milliseconds first.
float secondsOf(uint32_t pts)
{
    // 135045 ticks are cut to 1500 ms and give 1.5 s.
    return float(pts / 90) / 1000.0f;
}

// Holds its own SpuPicture, whose shared pointer keeps the unit's bytes alive after the decoder is
// reset. Each image() call makes the image anew.
class CodedPicture : public ZSubtitlePicture {
public:
    explicit CodedPicture(SpuPicture picture) : _picture(std::move(picture)) {}
    QImage image() const override { return spuPictureImage(_picture); }

private:
    SpuPicture _picture;
};

}

void vobSubDecodeStream(vsub_handle &handle, uint32_t i, spudec &decoder,
                        const std::function<void(VobSubCue &&)> &sink, const std::atomic<bool> *cancel)
{
    vsub_rewind_stream(handle, i);
    const uint8_t *data = nullptr;
    int64_t pts = 0;
    int64_t size;
    // Display packets of one unit with the same commands show the same
    // picture: it is shared.
    std::shared_ptr<const ZSubtitlePicture> picture;
    uint64_t pictureSerial = 0;
    while ((size = vsub_next_packet(handle, int(i), &data, &pts)) >= 0) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            break;
        spuDecoderAssemble(decoder, data, size_t(size), uint32_t(pts));
        while (!decoder.queue.empty()) {
            spuDecoderAdvance(decoder, decoder.queue.front().startPts);
            // Must come before the cue is made and before endPts is tested below: a start of 90000
            // ends at 270000, shown from 1 s to 3 s.
            if (decoder.endPts == kSpuNoEnd)
                decoder.endPts = decoder.startPts + kVobSubDefaultDuration;
            if (spuDecoderChanged(decoder) && decoder.width && decoder.height) {
                if (decoder.pictureSerial != pictureSerial) {
                    picture = std::make_shared<CodedPicture>(decoder.picture);
                    pictureSerial = decoder.pictureSerial;
                }
                VobSubCue cue;
                cue.picture = picture;
                cue.x = spuDecoderImageLeft(decoder);
                cue.y = decoder.startRow;
                cue.beginTime = secondsOf(decoder.startPts);
                cue.endTime = secondsOf(decoder.endPts);
                sink(std::move(cue));
            }
            if (decoder.nowPts >= decoder.startPts && decoder.nowPts < decoder.endPts && decoder.height)
                decoder.changed = 0;
        }
    }
    spuDecoderReset(decoder);
}
