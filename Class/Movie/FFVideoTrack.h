#pragma once
// The FFmpeg engine's video track: a decoder, a converter to packed UYVY
// 4:2:2, a packet queue filled by the reading thread, a picture queue read by
// the display, and a decode thread of its own that turns packets into
// pictures ahead of time.
#include "Movie/DecoderPicturePool.h"
#include "Movie/FFTrack.h"
#include "Movie/ImageQueue.h"
#include "Movie/PacketQueue.h"
#include "Movie/PictureTarget.h"

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

class FFVideoTrack : public FFTrack {
public:
    static constexpr unsigned packetQueueCapacity = 150;

    using FFTrack::FFTrack;
    ~FFVideoTrack() override;

    // Opens the decoder, the converter and both queues and starts the decode
    // thread. Error codes 11, 12 (decoder), 13 (frame or picture memory),
    // 14 (converter: also a stream whose pixel format is unknown and whose
    // first picture, read from formatContext, does not decode). The track's
    // movie must be set first. The track shown at the open (`shownFirst`)
    // has the memory of its decoder's first pictures and of its first
    // picture-queue slot made resident on a thread of its own, alongside
    // whatever the decode thread does first (a seek at once after a paused
    // open).
    bool initTrack(int *errorCode, int videoQueueCapacity, bool useFastDecoding,
                   AVFormatContext *formatContext, bool shownFirst);
    void cleanupTrack() override;
    // Wakes the decode thread wherever it waits, to see the quit flag.
    void wakeUp();
    // Waits for the decode thread to end (the movie's quit flag ends it).
    void quit() override;

    // The stream's index covers it: as many entries as frames, or over 128.
    bool isIndexComplete() const;
    bool isQueueEmpty() const { return _packetQueue->isEmpty(); }
    bool isQueueFull() const { return _packetQueue->isFull(); }
    bool isDecodeStarted() const { return _decodeStarted; }
    // Returns once no decode step is in progress (the play lock's handshake).
    void waitForDecodeStepEnd() const;
    // The decoder has given up its last picture of the file and the display
    // has taken every queued picture.
    bool hasShownEnd();
    // The decoder has given up its last picture of the file.
    bool isDecoderAtEnd() const { return _endOfStream; }
    // Where the decoder's pictures come from.
    const DecoderPicturePool &picturePool() const { return *_picturePool; }

    // From the reading thread: queues a packet (markers unchanged).
    void putPacket(AVPacket *packet) override;
    // From the reading thread while the movie is play-locked: empties both
    // queues and queues the flush marker. The pictures the target passes
    // over are decoded and dropped, except that the last of them is shown
    // when the stream ends before the target.
    void clearQueue(const PictureTarget &target);

    // From the display: consumes every picture due at `now` (host seconds;
    // negative: the front picture, not consumed) and returns the newest;
    // `passed` counts the pictures consumed. Writes its time to
    // currentTime; may jump the clock to the front picture. A picture is due
    // at the refresh nearest its time, `lead` being half a refresh
    // (MovieClock::isPictureDue). With dueAtOnce (the movie does not play: a
    // seek or a step lands) the front picture is due whatever the clock
    // says, and the clock starts from it.
    ZPictureRef nextImage(double now, std::atomic<double> &currentTime, MovieClock &clock, double lead,
                          bool dueAtOnce, int &passed);

    // The matrix, range and chroma siting a decoded picture says it has (a
    // JPEG pixel format is full range with centred chroma; full range
    // without a matrix is BT.601).
    static PictureColors colorsOf(const AVFrame &frame);

private:
    bool decodeFirstPicture(AVFormatContext *formatContext);
    bool makeConverter(int width, int height, AVPixelFormat format);
    // The converter leaves the range as it is (full or video).
    void keepRange(bool fullRange);
    std::optional<double> decodePacket();
    // The time of the decoded picture to show, for the one just decoded at
    // `time`: none while the target passes over it (it is then kept back, in
    // place of the one kept before); the picture that reaches the target
    // ends the search, and is shown, or, stepping back, comes next after the
    // one kept back, which is shown in its place.
    std::optional<double> pictureForTarget(double time);
    // Whether the packet's picture comes wholly before a seek's target: the
    // decoder then leaves it out if no other picture refers to it, which
    // changes none of the pictures after it and spares its decoding.
    bool isPassedOver(const AVPacket &packet) const;
    // At the end of the stream, a picture kept back by a seek that found
    // none at or after its target becomes the decoded picture.
    std::optional<double> takeKeptPicture();
    void forgetKeptPicture();
    bool convertImage(ZPicture &destination);
    void endDecodeStep();
    void startPreparing();
    void decodeThreadFunc();
    bool isNewImageAvailable(double now, MovieClock &clock, double lead, bool dueAtOnce) const;
    unsigned maxQueuedPictures() const { return _imageQueue->capacity() - 3; }

    std::unique_ptr<DecoderPicturePool> _picturePool;
    std::unique_ptr<PacketQueue> _packetQueue;
    std::unique_ptr<ImageQueue> _imageQueue;
    FramePtr _frame;
    // The last picture a seek passed over, and its time; or, once a step
    // back has shown the picture before it, the picture that comes next.
    FramePtr _keptFrame;
    double _keptTime = 0;
    bool _hasKeptFrame = false;
    bool _keptIsNext = false;
    // The picture a seek or a step wants, until it has come.
    PictureTarget _target;
    PacketPtr _packet;
    ScalerPtr _scalerContext;
    int _scalerWidth = 0, _scalerHeight = 0, _scalerFormat = AV_PIX_FMT_NONE;
    std::optional<bool> _scalerFullRange;
    std::atomic<bool> _decodeStarted{false};
    // The decoder has been sent data whose pictures have not all come out.
    std::atomic<bool> _decoderHasFrames{false};
    std::atomic<bool> _endOfStream{false};
    std::thread _decodeThread;
    // Makes the first pictures' memory resident (startPreparing()).
    std::thread _prepareThread;
};
