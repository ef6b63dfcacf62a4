// The movie view's on-screen display: the message line, the lasting error,
// the subtitles of the shown track with their style, and the letter box.
#include "LetterBoxRule.h"
#include "Movie/ZMovie.h"
#include "Platform/ImageLoader.h"
#include "Platform/SystemLog.h"
#include "View/LayerGeometry.h"
#include "View/OSDTextWorker.h"
#include "ZMovieLayer.h"
#include "ZMovieOSD.h"
#include "ZMovieOSDLayer.h"
#include "ZMovieView.h"
#include "ZMovieViewLayer.h"

#include <QScreen>
#include <QWindow>

namespace {

constexpr float MessageFontSize = 15;
constexpr float ErrorFontSize = 24;
// The value of _letterBoxHeightPrefs that has the number of lines worked out from the screen;
// another value is taken as the number of lines itself.
constexpr int AutomaticLetterBox = 100;

std::shared_ptr<ZMovieOSD> makeTextOSD(int hPosition, int vPosition, Qt::Alignment alignment)
{
    auto osd = std::make_shared<ZMovieOSD>();
    osd->initTextRendering();
    osd->setHPosition(hPosition);
    osd->setVPosition(vPosition);
    osd->setTextAlignment(alignment);
    return osd;
}

}

// Has to run before the other methods here, which use the OSDs and workers without checking them.
// Each worker shares the OSD it renders for. The root layer must exist already.
void ZMovieView::initOSD()
{
    _subtitleOSD = makeTextOSD(1, 2, Qt::AlignHCenter);
    _messageOSD = makeTextOSD(0, 1, Qt::AlignLeft);
    _messageOSD->setFontName(QString(), MessageFontSize);
    _errorOSD = makeTextOSD(1, 2, Qt::AlignHCenter);
    _errorOSD->setFontName(QString(), ErrorFontSize);
    _messageWorker = std::make_unique<OSDTextWorker>(_messageOSD);
    _errorWorker = std::make_unique<OSDTextWorker>(_errorOSD);
    _iconOSD = std::make_shared<ZMovieOSD>();
    _iconOSD->setImage(loadNamedImage("Zelvik"));
    _rootLayer->setSubtitleEnabled(true);
    _subtitleVisible = true;
    _subtitleInLBOX = false;
    _autoLetterBoxHeightMaxLines = 3;
    _messageHideInterval = 2.0f;
}

// Takes _subtitleLock itself, so it is called without it. The render thread is told to quit before
// the handler and the OSD are taken from the track, and the view's own reference goes last.
void ZMovieView::releaseSubtitle()
{
    std::lock_guard lock(_subtitleLock);
    if (!_subtitle)
        return;
    _subtitle->quitRenderThread();
    _subtitle->setImageReadyHandler(nullptr);
    _subtitle->setMovieOSD(nullptr);
    _subtitle.reset();
}

// The subtitles are laid out against both the view and the picture, while messages, errors and the
// icon get the view's bounds for both. The picture is calculated here rather than read from
// _movieRect.
void ZMovieView::updateOSDViewBounds()
{
    const QSizeF size = _rootLayer->bounds();
    const QRectF bounds(QPointF(0, 0), size);
    const QRectF movieRect = _rootLayer->movie() ? calcMovieRectForBoundingRect(bounds) : bounds;
    const bool changed = _subtitleOSD->setViewBounds(bounds, movieRect, 0);
    _messageOSD->setViewBounds(bounds, bounds, 0);
    _errorOSD->setViewBounds(bounds, bounds, 0);
    _iconOSD->setViewBounds(bounds, bounds, 0);
    // Only a change of the subtitles' bounds makes the track's images out of date.
    if (changed && _subtitle)
        _subtitle->setNeedsRemakeTexImages();
}

void ZMovieView::clearOSD()
{
    // The track's images reach _subtitleOSD under this lock too, so a tick cannot fill it halfway
    // through the clearing.
    std::lock_guard lock(_subtitleLock);
    _subtitleOSD->setSubtitleSync(0);
    _subtitleOSD->clearContent();
    _messageOSD->clearContent();
    _errorOSD->clearContent();
    _rootLayer->subtitle()->setTextImage(QImage());
}

// Messages and errors.

void ZMovieView::showOSDText(ZMovieOSD &osd, OSDTextWorker &worker, ZMovieOSDLayer &layer,
                             const ZAttributedString &text, const std::function<void()> &shown)
{
    // This may run after showOSDText has returned, once the worker has its image. The OSD and the
    // layer are held by reference and must outlive the render; the shown callback is copied.
    const auto show = [&osd, &layer, shown](const QImage &image) {
        osd.setTexImage(image);
        layer.setHidden(false);
        layer.setTextImage(image);
        shown();
    };
    // The image at hand is used again when the text is unchanged, no content update is pending and
    // there is an image. setString stands first so that the text is stored whatever the other
    // tests give. Cancelling the worker keeps an earlier text's render from replacing this image.
    if (!osd.setString(text) && !(osd.updateMask() & ZMovieOSD::ContentUpdate) && !osd.texImage().isNull()) {
        worker.cancel();
        show(osd.texImage());
        return;
    }
    // The layer keeps what it shows until the new image is there: a message
    // replacing another does not flicker.
    worker.render(text, show);
}

void ZMovieView::setMessage(const QString &message)
{
    setAttributedMessage(ZAttributedString(message));
}

void ZMovieView::setAttributedMessage(const ZAttributedString &message)
{
    // A message without text clears the line: nothing to show or log.
    if (message.string().isEmpty()) {
        hideMessage();
        return;
    }
    zLogLine("setAttributedMessage: " + message.string());
    // The message stays its whole interval from the moment it is seen. The
    // time of the one before stops now: its end would hide the line and
    // drop this one before it is seen.
    _messageHideTimer.stop();
    // The timer starts in the callback, when the image reaches the layer, not when the render is
    // asked for. Seconds become milliseconds: the initial interval of 2.0 gives 2000.
    showOSDText(*_messageOSD, *_messageWorker, *_messageLayer, message,
                [this] { _messageHideTimer.start(int(_messageHideInterval * 1000)); });
}

void ZMovieView::setMessageWithURL(const QUrl &url, const QString &info)
{
    const QString path = url.isLocalFile() ? url.path() : url.toString();
    // The part after the last slash: /films/a.avi gives a.avi. An address ending in a slash gives
    // an empty name, and without info that clears the message line.
    const QString name = path.section(u'/', -1);
    if (info.isEmpty()) {
        setAttributedMessage(ZAttributedString(name));
        return;
    }
    // The name keeps the default attributes and only the bracketed part is grey: a.avi with the
    // info 2/5 reads "a.avi (2/5)".
    ZAttributedString text(name + u' ');
    ZTextAttributes grey;
    grey.foregroundColor = QColor::fromRgbF(0.7f, 0.7f, 0.7f, 1.0f);
    text.append(u'(' + info + u')', grey);
    setAttributedMessage(text);
}

// The render is cancelled first, or its image would unhide the line again. The OSD's text and
// image stay, so the same message can come back without a new render.
void ZMovieView::hideMessage()
{
    _messageWorker->cancel();
    _messageHideTimer.stop();
    _messageLayer->setHidden(true);
}

// A message still being rendered counts as shown, although its layer may be hidden until the image
// arrives.
bool ZMovieView::isMessageShown() const
{
    return !_messageLayer->isHidden() || _messageWorker->isBusy();
}

// An error has no timer: it stays until this is called without one, or the OSD is cleared. The
// info follows the description after an empty line and is ignored when there is no error.
void ZMovieView::setError(const std::optional<ZError> &error, const QString &info)
{
    if (error) {
        showOSDText(*_errorOSD, *_errorWorker, *_errorLayer, ZAttributedString(error->description + "\n\n" + info),
                    [] {});
    } else {
        _errorWorker->cancel();
        _errorOSD->clearContent();
        _errorLayer->setTextImage(QImage());
        _errorLayer->setHidden(true);
        redisplay();
    }
}

// The shown track.

void ZMovieView::observeMovieTime()
{
    // The old registration goes first, so that the movie before this one no longer causes ticks.
    // Call this again whenever _movie changes; without a movie no observer is left.
    _timeObserver.reset();
    if (!_movie)
        return;
    NotificationCenter &center = NotificationCenter::defaultCenter();
    _timeObserver = ObserverRegistration(
        center, center.addObserver(ZMovieCurrentTimeNotification, _movie,
                                   [this](const Notification &) { subtitleTick(); }));
}

// One track is shown at a time: while there is one, another is ignored until the first is removed.
void ZMovieView::addSubtitle(const ZSubtitlePtr &track)
{
    if (!track || !track->isEnabled())
        return;
    {
        std::lock_guard lock(_subtitleLock);
        if (_subtitle)
            return;
        _subtitle = track;
        track->setMovieOSD(_subtitleOSD);
        // The queued call brings the work to the view's thread, whichever thread reports the
        // image. At most one call waits at a time, so several images ready in a row share it. The
        // flag is cleared before the tick, so an image that gets ready during the tick posts
        // another.
        track->setImageReadyHandler([this] {
            if (!_subtitleRecheckPosted.exchange(true))
                QMetaObject::invokeMethod(this, [this] {
                    _subtitleRecheckPosted = false;
                    subtitleTick();
                }, Qt::QueuedConnection);
        });
        updateSubtitleOSD();
        // Started once the OSD and the handler are in place, so the thread finds both from its
        // beginning.
        track->startRenderThread();
    }
    updateOSDImageBaseWidth();
    redisplaySubtitles();
}

void ZMovieView::removeSubtitle(const ZSubtitlePtr &track)
{
    if (!track || track != _subtitle)
        return;
    removeAllSubtitles();
}

void ZMovieView::removeAllSubtitles()
{
    // Done before the lock below is taken, since releaseSubtitle locks it too. With the track
    // gone, updateSubtitleOSD then empties the OSD.
    releaseSubtitle();
    {
        std::lock_guard lock(_subtitleLock);
        updateSubtitleOSD();
    }
    redisplaySubtitles();
}

// The order matters: whether the subtitles are in the letter box decides its automatic height, the
// height shapes the picture's rectangle, and the OSD's bounds follow from that. Call it without
// _subtitleLock, which showSubtitleImage takes.
void ZMovieView::redisplaySubtitles()
{
    updateIndexOfSubtitleInLBOX();
    updateLetterBoxHeight();
    updateOSDViewBounds();
    showSubtitleImage();
    redisplay();
}

void ZMovieView::setSubtitleVisible(bool visible)
{
    if (visible == _subtitleVisible)
        return;
    _subtitleVisible = visible;
    _rootLayer->subtitle()->setHidden(!visible);
    {
        std::lock_guard lock(_subtitleLock);
        if (_subtitle)
            _subtitle->setRenderingEnabled(visible);
        // Ticks do nothing while the subtitles are hidden, so the OSD may hold an old cue and is
        // brought to the current time here.
        if (visible)
            updateSubtitleOSD();
    }
    _rootLayer->setSubtitleEnabled(visible);
    showSubtitleImage();
    redisplay();
}

float ZMovieView::prevSubtitleTime()
{
    if (!_movie || !_subtitle || !_subtitle->isEnabled())
        return 0;
    // The track is searched at the movie's time plus the sync: at 60 with a sync of -2 it looks
    // from 58. The result never goes below 0, which also stands for no enabled track.
    const float t = _movie->currentTime() + _subtitleOSD->subtitleSync();
    const float previous = _subtitle->prevSubtitleTime(t);
    return previous > 0 ? previous : 0;
}

float ZMovieView::nextSubtitleTime()
{
    // The duration is both the upper limit and the answer when there is no enabled track; without
    // a movie it is 0.
    const float duration = _movie ? _movie->duration() : 0;
    if (!_movie || !_subtitle || !_subtitle->isEnabled())
        return duration;
    const float t = _movie->currentTime() + _subtitleOSD->subtitleSync();
    const float next = _subtitle->nextSubtitleTime(t);
    return next < duration ? next : duration;
}

void ZMovieView::updateOSDImageBaseWidth()
{
    _subtitleOSD->setImageBaseWidth(_movie ? float(_movie->adjustedSizeByAspectRatio().width()) : 0);
}

// Call with _subtitleLock held. Only the OSD changes here: showSubtitleImage carries its image to
// the layer afterwards.
void ZMovieView::updateSubtitleOSD()
{
    if (_movie && _subtitle && _subtitle->isEnabled()) {
        const float rate = _movie->rate();
        const float time = _movie->currentTime() + _subtitleOSD->subtitleSync();
        bool rendering = false;
        _subtitleOSD->setTexImage(_subtitle->texImageAtTime(time, rate == 0, &rendering));
    } else {
        _subtitleOSD->clearContent();
    }
}

void ZMovieView::subtitleTick()
{
    if (!_subtitleVisible)
        return;
    // A tick does not wait for the lock: it is dropped when someone holds it, and the next time
    // notification or ready image tries again.
    std::unique_lock lock(_subtitleLock, std::try_to_lock);
    if (!lock.owns_lock())
        return;
    const QImage shown = _subtitleOSD->texImage();
    updateSubtitleOSD();
    // Equal cache keys mean the same image, so nothing is posted. The flag is touched only when
    // the image differs; a call already waiting will read the newest image when it runs, so a
    // second is not needed.
    if (_subtitleOSD->texImage().cacheKey() == shown.cacheKey() || _subtitleImagePosted.exchange(true))
        return;
    QMetaObject::invokeMethod(this, [this] {
        _subtitleImagePosted = false;
        showSubtitleImage();
    }, Qt::QueuedConnection);
}

void ZMovieView::showSubtitleImage()
{
    QImage image;
    {
        // The lock is held just for the copy, which shares the pixels; the layer is then changed
        // without it.
        std::lock_guard lock(_subtitleLock);
        image = _subtitleOSD->texImage();
    }
    ZMovieOSDLayer *layer = _rootLayer->subtitle();
    // Two null images have equal keys as well, so a stretch without subtitles causes no redraws.
    if (layer->contents().cacheKey() == image.cacheKey())
        return;
    updateSubtitleLayerPlacement();
    layer->setTextImage(image);
    redisplay();
}

void ZMovieView::updateSubtitleLayerPlacement()
{
    ZMovieOSDLayer *layer = _rootLayer->subtitle();
    layer->setHorizontalPlacement(_subtitleOSD->hPosition());
    layer->setVerticalPlacement(_subtitleOSD->vPosition());
    // The OSD holds the margin in hundredths of what the layer takes.
    layer->setVerticalMargin(_subtitleOSD->vMargin() / 100);
}

// Style.

void ZMovieView::getSubtitleAttributes(SubtitleAttributes &a) const
{
    zLogLine("[ZMovieView_Subtitle] getSubtitleAttributes...");
    const ZMovieOSD &osd = *_subtitleOSD;
    // The caller chooses by the mask what is filled in; fields whose bit is not set keep what they
    // held.
    const uint32_t m = a.mask;
    if (m & SubtitleAttributes::FontMask) {
        a.fontName = osd.fontName();
        a.fontSize = osd.fontSize();
    }
    if (m & SubtitleAttributes::TextColorMask) a.textColor = osd.textColor();
    if (m & SubtitleAttributes::StrokeColorMask) a.strokeColor = osd.strokeColor();
    if (m & SubtitleAttributes::StrokeWidthMask) a.strokeWidth = osd.strokeWidth();
    if (m & SubtitleAttributes::ShadowColorMask) a.shadowColor = osd.shadowColor();
    if (m & SubtitleAttributes::ShadowBlurMask) a.shadowBlur = osd.shadowBlur();
    if (m & SubtitleAttributes::ShadowOffsetMask) a.shadowOffset = osd.shadowOffset();
    if (m & SubtitleAttributes::ShadowDarknessMask) a.shadowDarkness = osd.shadowDarkness();
    if (m & SubtitleAttributes::LineSpacingMask) a.lineSpacing = osd.lineSpacing();
    if (m & SubtitleAttributes::HPositionMask) a.hPosition = osd.hPosition();
    if (m & SubtitleAttributes::VPositionMask) a.vPosition = osd.vPosition();
    if (m & SubtitleAttributes::HMarginMask) a.hMargin = osd.hMargin();
    if (m & SubtitleAttributes::VMarginMask) a.vMargin = osd.vMargin();
    if (m & SubtitleAttributes::SyncMask) a.subtitleSync = osd.subtitleSync();
}

void ZMovieView::setSubtitleAttributes(const SubtitleAttributes &a)
{
    zLogLine("[ZMovieView_Subtitle] setSubtitleAttributes...");
    ZMovieOSD &osd = *_subtitleOSD;
    const uint32_t m = a.mask;
    // Two consequences are gathered while the values are set: remake for images that must be drawn
    // again, letterBoxChanged for what alters the height of a line or the use of the letter box.
    // Both are acted on once, after the last setter.
    bool remake = false;
    bool letterBoxChanged = false;
    if (m & SubtitleAttributes::FontMask) {
        if (osd.setFontName(a.fontName, a.fontSize))
            remake = letterBoxChanged = true;
        // Messages and errors follow the font's name but keep their own fixed sizes.
        _messageOSD->setFontName(a.fontName, MessageFontSize);
        _errorOSD->setFontName(a.fontName, ErrorFontSize);
    }
    // The setter stands left of the || in these lines so that it runs even when remake is already
    // true; the other way round it would be skipped and its value lost.
    if (m & SubtitleAttributes::TextColorMask) remake = osd.setTextColor(a.textColor) || remake;
    if (m & SubtitleAttributes::StrokeColorMask) remake = osd.setStrokeColor(a.strokeColor) || remake;
    if (m & SubtitleAttributes::StrokeWidthMask) remake = osd.setStrokeWidth(a.strokeWidth) || remake;
    if (m & SubtitleAttributes::ShadowColorMask) remake = osd.setShadowColor(a.shadowColor) || remake;
    if (m & SubtitleAttributes::ShadowBlurMask) remake = osd.setShadowBlur(a.shadowBlur) || remake;
    if (m & SubtitleAttributes::ShadowOffsetMask) remake = osd.setShadowOffset(a.shadowOffset) || remake;
    // The darkness is cut to a whole number and kept at 1 or more: 2.7 gives 2, and 0.4 gives 1.
    if (m & SubtitleAttributes::ShadowDarknessMask)
        remake = osd.setShadowDarkness(qMax(1, int(a.shadowDarkness))) || remake;
    if ((m & SubtitleAttributes::LineSpacingMask) && osd.setLineSpacing(a.lineSpacing))
        remake = letterBoxChanged = true;
    if (m & SubtitleAttributes::HPositionMask)
        osd.setHPosition(a.hPosition);
    if (m & SubtitleAttributes::VPositionMask) {
        const bool wasInLetterBox = _subtitleInLBOX;
        osd.setVPosition(a.vPosition);
        // Position 4 is the letter box. Both entering and leaving it matter, so the state before
        // the change is looked at along with the new position.
        if (wasInLetterBox || a.vPosition == 4) {
            updateIndexOfSubtitleInLBOX();
            letterBoxChanged = true;
        }
    }
    if (m & SubtitleAttributes::HMarginMask) {
        remake = osd.setHMargin(a.hMargin) || remake;
        _messageOSD->setHMargin(a.hMargin);
    }
    // Unlike the horizontal margin, this needs no new images: the layer is only placed elsewhere.
    if (m & SubtitleAttributes::VMarginMask) {
        osd.setVMargin(a.vMargin);
        _messageOSD->setVMargin(a.vMargin);
    }
    if (m & SubtitleAttributes::SyncMask)
        osd.setSubtitleSync(a.subtitleSync);
    if (letterBoxChanged)
        updateLetterBoxHeight();
    {
        std::lock_guard lock(_subtitleLock);
        if (_subtitle && _subtitle->isEnabled()) {
            if (remake)
                _subtitle->setNeedsRemakeTexImages();
            // Asked for after the images are marked for remaking, and also when only the sync has
            // changed, as another cue may then be due.
            updateSubtitleOSD();
        }
    }
    // Needed on its own: showSubtitleImage returns before placing the layer when the image is the
    // same, as after a change of position alone.
    updateSubtitleLayerPlacement();
    showSubtitleImage();
    redisplay();
}

// Letter box.

void ZMovieView::setLetterBoxHeight(int lines)
{
    _letterBoxHeightPrefs = lines;
    updateLetterBoxHeight();
    // The letter box moves the picture, and the subtitles' bounds depend on where the picture is.
    updateOSDViewBounds();
}

void ZMovieView::setAutoLetterBoxHeightMaxLines(int lines)
{
    _autoLetterBoxHeightMaxLines = lines;
    updateLetterBoxHeight();
    updateOSDViewBounds();
}

void ZMovieView::setSubtitleScreenMargin(float points)
{
    _subtitleScreenMargin = points;
    // The margin does not enter into the number of lines, so the geometry alone is renewed.
    updateLetterBoxGeometry();
    updateOSDViewBounds();
}

// Run this before updateLetterBoxHeight, which reads the flag for the automatic height. The
// geometry set here still has the height from before.
void ZMovieView::updateIndexOfSubtitleInLBOX()
{
    _subtitleInLBOX = _subtitle && _subtitleOSD->vPositionPrefs() == 4;
    updateLetterBoxGeometry();
}

void ZMovieView::updateLetterBoxGeometry()
{
    // Line height and spacing grow with the picture's width: measured once
    // here, so that laying out the picture never waits for the renderer's
    // lock while the render thread draws a cue. Without letter-box lines
    // for the subtitles nothing reads them, and measuring would load the
    // subtitle fonts at launch.
    if (_letterBoxHeight == 0 || !_subtitleInLBOX) {
        setLetterBox({_letterBoxHeight, _subtitleInLBOX, _subtitleScreenMargin, {}, {}});
        return;
    }
    // Measured at a width of 640 and scaled in proportion: a line of 20 there counts as 40 in a
    // picture 1280 wide. The functions hold the measured numbers by value and do not go back to
    // the OSD.
    const float lineHeight = _subtitleOSD->adjustedLineHeight(640), lineSpacing = _subtitleOSD->adjustedLineSpacing(640);
    setLetterBox({_letterBoxHeight, _subtitleInLBOX, _subtitleScreenMargin,
                  [lineHeight](float width) { return lineHeight * width / 640; },
                  [lineSpacing](float width) { return lineSpacing * width / 640; }});
}

// Without an enabled track there is no letter box; a fixed preference is used as it is; the
// automatic one gives lines only when the subtitles stand in the letter box.
void ZMovieView::updateLetterBoxHeight()
{
    const int old = _letterBoxHeight;
    if (!_movie || !_subtitle || !_subtitle->isEnabled()) {
        _letterBoxHeight = 0;
    } else if (_letterBoxHeightPrefs != AutomaticLetterBox) {
        _letterBoxHeight = _letterBoxHeightPrefs;
    } else if (!_subtitleInLBOX) {
        _letterBoxHeight = 0;
    } else {
        const QWindow *window = this->window()->windowHandle();
        // The view's window may have no native window yet; the screen's size is then empty.
        const QSizeF screen = window && window->screen() ? QSizeF(window->screen()->geometry().size()) : QSizeF();
        const float lineHeight = _subtitleOSD->adjustedLineHeight(float(screen.width()));
        // When no number of lines comes back, the height stays as it was.
        if (const std::optional<int> lines = autoLetterBoxLines(
                screen, _movie->adjustedSizeByAspectRatio(), lineHeight, _autoLetterBoxHeightMaxLines))
            _letterBoxHeight = *lines;
    }
    // Done even when the height is unchanged, since a new font or line spacing alters the measured
    // lines.
    updateLetterBoxGeometry();
    if (_letterBoxHeight == old)
        return;
    const bool has = _letterBoxHeight != 0;
    // The messages follow the letter box's presence in any case, the subtitles only when they are
    // placed in it.
    if (_subtitleInLBOX)
        _subtitleOSD->updateVPosition(has);
    _messageOSD->updateVPosition(has);
    updateSubtitleLayerPlacement();
}
