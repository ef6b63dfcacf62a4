// The render thread of the shown track: it keeps the images of the cues
// from the play position up to the forward interval ready, remakes them all
// on a style change, and releases those that ended more than the backward
// interval before a new position.
#include "Subtitle/ZSubtitle.h"

#include "Platform/SystemLog.h"
#include "Subtitle/SubtitleRenderer.h"

#include <algorithm>
#include <chrono>
#include <pthread.h>

namespace {

// A style change is taken after this pause, so that a run of changes (a
// slider being dragged) remakes the images once.
constexpr double StyleChangePause = 0.2;
// Cues this far after the base time are made with a breath between them.
constexpr float FarAheadDistance = 5.0f;
constexpr double FarAheadPause = 0.01;

}

void ZSubtitle::setMovieOSD(const std::shared_ptr<SubtitleRenderer> &movieOSD)
{
    _movieOSD = movieOSD;
}

void ZSubtitle::setRenderingEnabled(bool enabled)
{
    _renderingEnabled = enabled;
    if (enabled)
        setNeedsRemakeTexImages();
}

void ZSubtitle::initRenderInfo()
{
    _releaseBeginIndex = 0;
    _releaseEndIndex = -1;
    _renderStamp = 0;
    _lastRenderStamp = -1;
    _lastSeekIndex = _seekIndex;
    _lastPlayIndex = _playIndex;
    _renderThreadRunning = false;
    _quitRenderThreadRequested = false;
    _renderingEnabled = true;
    _renderPending = false;
}

void ZSubtitle::startRenderThread()
{
    if (_renderThreadRunning)
        return;
    initRenderInfo();
    _renderThreadRunning = true;
    _renderThread = std::thread([this] { renderThreadFunc(); });
}

void ZSubtitle::quitRenderThread()
{
    if (!_renderThread.joinable())
        return;
    _quitRenderThreadRequested = true;
    wakeRenderThread();
    _renderThread.join();
    releaseTexImagesFrom(_releaseBeginIndex, _releaseEndIndex);
    _renderThreadRunning = false;
}

void ZSubtitle::setNeedsRemakeTexImages()
{
    ++_renderStamp;
    wakeRenderThread();
}

void ZSubtitle::wakeRenderThread()
{
    {
        std::lock_guard lock(_renderLock);
        _renderPending = true;
    }
    _renderCondition.notify_one();
}

bool ZSubtitle::waitForWork()
{
    std::unique_lock lock(_renderLock);
    _renderCondition.wait(lock, [this] { return _renderPending || _quitRenderThreadRequested; });
    _renderPending = false;
    return !_quitRenderThreadRequested;
}

bool ZSubtitle::pauseUnlessQuit(double seconds)
{
    std::unique_lock lock(_renderLock);
    return !_renderCondition.wait_for(lock, std::chrono::duration<double>(seconds),
                                      [this] { return bool(_quitRenderThreadRequested); });
}

QImage ZSubtitle::texImageAtTime(float time, bool isSeek, bool *isRendering)
{
    if (!_renderingEnabled)
        return QImage();
    // One lookup of the cue at or after the time, which covers it when it
    // has begun.
    const int index = indexAtTime(time, +1);
    const ZSubtitleItemPtr item = itemAt(index);
    if (index >= 0)
        updatePlaySeekIndexes(index, isSeek);
    const bool covered = item && item->beginTime() <= time;
    if (isRendering)
        *isRendering = covered;
    return covered ? item->texImage(_renderStamp) : QImage();
}

void ZSubtitle::updatePlaySeekIndexes(int index, bool isSeek)
{
    bool changed = _playIndex.exchange(index) != index;
    if (isSeek)
        changed = _seekIndex.exchange(index) != index || changed;
    if (changed)
        wakeRenderThread();
}

bool ZSubtitle::hasPendingChange() const
{
    return _renderStamp != _lastRenderStamp || _seekIndex != _lastSeekIndex || _playIndex != _lastPlayIndex;
}

void ZSubtitle::renderThreadFunc()
{
    pthread_setname_np(pthread_self(), "zsubtitle-draw");
    zLogDebug("[ZSubtitle] render thread started");
    while (!_quitRenderThreadRequested) {
        if (!hasPendingChange() && !waitForWork())
            break;
        // While rendering is off nothing is handled; switching it on raises
        // the stamp, which brings every change made meanwhile.
        if (!_renderingEnabled) {
            if (!waitForWork())
                break;
            continue;
        }
        if (const int stamp = _renderStamp; stamp != _lastRenderStamp) {
            _lastRenderStamp = stamp;
            if (!pauseUnlessQuit(StyleChangePause))
                break;
            remakeAllTexImages();
        } else if (const int seek = _seekIndex; seek != _lastSeekIndex) {
            _lastSeekIndex = seek;
            if (seek < _releaseBeginIndex)
                remakeTexImagesForBeyondBackwardSeek();
            else if (_releaseEndIndex >= 0 && seek > _releaseEndIndex)
                remakeTexImagesForBeyondForwardSeek();
            else if (seek != _releaseBeginIndex)
                remakeTexImagesForInsideReleaseRange(seek);
        } else if (const int play = _playIndex; play != _lastPlayIndex) {
            _lastPlayIndex = play;
            if (play != _releaseBeginIndex)
                remakeTexImagesForInsideReleaseRange(play);
        }
    }
    zLogDebug("[ZSubtitle] render thread ended");
}

void ZSubtitle::makeTexImage(int index)
{
    const ZSubtitleItemPtr item = itemAt(index);
    if (!item || !_movieOSD)
        return;
    const int stamp = _renderStamp;
    QImage image;
    if (item->string())
        image = _movieOSD->makeTexImageForString(*item->string());
    else if (const std::optional<QImage> picture = item->image())
        image = _movieOSD->makeTexImageForImage(*picture);
    item->setTexImage(image, stamp);
    if (_imageReadyHandler)
        _imageReadyHandler();
}

int ZSubtitle::makeTexImagesFrom(int index, int last, float baseTime)
{
    if (last < index)
        last = itemCount() - 1;
    if (last < index)
        return last;
    const int stamp = _lastRenderStamp, seek = _lastSeekIndex;
    float distance = 0;
    int result = last;
    for (int i = index;;) {
        if (_quitRenderThreadRequested || _renderStamp != stamp || _seekIndex != seek ||
            distance > _forwardRenderInterval) {
            result = i;
            break;
        }
        makeTexImage(i);
        const ZSubtitleItemPtr item = itemAt(i);
        distance = item ? item->beginTime() - baseTime : 0;
        if (distance > FarAheadDistance && !pauseUnlessQuit(FarAheadPause)) {
            result = i;
            break;
        }
        // What playback has passed already is not made.
        const int next = std::max(i, int(_playIndex)) + 1;
        if (next > last)
            break;
        i = next;
    }
    _releaseEndIndex = std::max(_releaseEndIndex, result);
    return result;
}

void ZSubtitle::releaseTexImagesFrom(int from, int to)
{
    for (int i = std::max(0, from); i <= to; ++i) {
        if (const ZSubtitleItemPtr item = itemAt(i))
            item->releaseTexImage();
    }
}

void ZSubtitle::remakeAllTexImages()
{
    releaseTexImagesFrom(_releaseBeginIndex, _releaseEndIndex);
    // The remake starts from where play stands now, which covers a seek or
    // a play position that came meanwhile; left pending, a seek to the
    // range's begin would never be made.
    _lastSeekIndex = _seekIndex;
    _lastPlayIndex = _playIndex;
    const int play = _lastPlayIndex;
    _releaseBeginIndex = play;
    _releaseEndIndex = -1;
    if (const ZSubtitleItemPtr item = itemAt(play))
        makeTexImagesFrom(play, -1, item->endTime());
}

void ZSubtitle::remakeTexImagesForBeyondBackwardSeek()
{
    const int seek = _lastSeekIndex;
    const ZSubtitleItemPtr seekItem = itemAt(seek);
    if (!seekItem)
        return;
    const float end = seekItem->endTime();
    int from = _releaseEndIndex + 1;
    for (int i = _releaseBeginIndex; i <= _releaseEndIndex; ++i) {
        const ZSubtitleItemPtr item = itemAt(i);
        if (item && item->beginTime() > end + _forwardRenderInterval) {
            from = i;
            break;
        }
    }
    releaseTexImagesFrom(from, _releaseEndIndex);
    _releaseEndIndex = from - 1 >= _releaseBeginIndex ? from - 1 : -1;
    _releaseBeginIndex = seek;
    makeTexImagesFrom(seek, _releaseEndIndex, seekItem->beginTime());
}

void ZSubtitle::remakeTexImagesForBeyondForwardSeek()
{
    const int seek = _lastSeekIndex;
    const ZSubtitleItemPtr seekItem = itemAt(seek);
    if (!seekItem)
        return;
    const float begin = seekItem->beginTime();
    int to = _releaseBeginIndex - 1;
    for (int i = _releaseEndIndex; i >= _releaseBeginIndex; --i) {
        const ZSubtitleItemPtr item = itemAt(i);
        if (item && item->endTime() < begin - _backwardRenderInterval) {
            to = i;
            break;
        }
    }
    releaseTexImagesFrom(_releaseBeginIndex, to);
    _releaseBeginIndex = to < _releaseEndIndex ? to + 1 : seek;
    _releaseEndIndex = -1;
    makeTexImagesFrom(seek, -1, begin);
}

void ZSubtitle::remakeTexImagesForInsideReleaseRange(int index)
{
    const ZSubtitleItemPtr indexItem = itemAt(index);
    if (!indexItem)
        return;
    const float begin = indexItem->beginTime();
    if (_releaseBeginIndex <= index) {
        for (int i = index; i >= _releaseBeginIndex; --i) {
            const ZSubtitleItemPtr item = itemAt(i);
            if (item && item->endTime() < begin - _backwardRenderInterval) {
                releaseTexImagesFrom(_releaseBeginIndex, i);
                _releaseBeginIndex = i + 1;
                break;
            }
        }
    }
    // The range keeps its end: images made before past where this remake
    // stops (a seek cuts it short) must still be released later.
    makeTexImagesFrom(index, -1, begin);
}
