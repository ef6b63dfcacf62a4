// The renderer's style, placement and content state and its update mask.
#include "ZMovieOSD.h"

namespace {

// Common body of the simple setters: under the lock it compares, stores and then adds the bits, so
// an equal value returns false and leaves the mask alone. The mutex is recursive, which lets
// copyStyle call those setters while holding it.
template <typename T>
bool storeChanged(std::recursive_mutex &lock, T &field, const T &value, std::atomic<uint32_t> &mask, uint32_t bits)
{
    std::lock_guard guard(lock);
    if (field == value)
        return false;
    field = value;
    mask |= bits;
    return true;
}

}

ZMovieOSD::ZMovieOSD() = default;

// Writes the defaults directly, adding no update bits. _strokeWidth starts positive here, while
// setStrokeWidth stores its argument negated.
void ZMovieOSD::initTextRendering()
{
    std::lock_guard guard(_lock);
    _textColor = QColor(255, 255, 255, 255);
    _strokeColor = QColor(0, 0, 0, 255);
    _strokeWidth = 10.0f;
    _strokeWidth2 = -0.01f;
    _paragraphStyle = ZParagraphStyle{Qt::AlignHCenter, 0};
    _lineSpacing = 0;
}

// Reads the atomic mask without _lock, so the caller does not wait for a drawing in progress.
uint32_t ZMovieOSD::updateMask() const
{
    return _updateMask;
}

bool ZMovieOSD::setShadowColor(const QColor &color)
{
    return storeChanged(_lock, _shadowColor, color, _updateMask, ShadowUpdate | AttributesUpdate);
}

bool ZMovieOSD::setShadowBlur(float blur)
{
    return storeChanged(_lock, _shadowBlur, blur, _updateMask, ShadowUpdate | AttributesUpdate);
}

bool ZMovieOSD::setShadowOffset(float offset)
{
    return storeChanged(_lock, _shadowOffset, offset, _updateMask, ShadowUpdate | AttributesUpdate);
}

bool ZMovieOSD::setShadowDarkness(int darkness)
{
    return storeChanged(_lock, _shadowDarkness, darkness, _updateMask, ShadowUpdate | AttributesUpdate);
}

bool ZMovieOSD::setFontName(const QString &name, float size)
{
    std::lock_guard guard(_lock);
    if (name == _fontName && size == _fontSize)
        return false;
    _fontName = name;
    _fontSize = size;
    _updateMask |= FontUpdate | AttributesUpdate | PlacementUpdate;
    return true;
}

bool ZMovieOSD::setTextAlignment(Qt::Alignment alignment)
{
    return storeChanged(_lock, _paragraphStyle.alignment, alignment, _updateMask, AttributesUpdate);
}

bool ZMovieOSD::setTextColor(const QColor &color)
{
    return storeChanged(_lock, _textColor, color, _updateMask, AttributesUpdate);
}

bool ZMovieOSD::setStrokeColor(const QColor &color)
{
    return storeChanged(_lock, _strokeColor, color, _updateMask, AttributesUpdate);
}

// Stored negated: 5 becomes -5, and strokeWidth() returns that -5, so passing the getter's result
// back in flips the sign.
bool ZMovieOSD::setStrokeWidth(float width)
{
    return storeChanged(_lock, _strokeWidth, -width, _updateMask, AttributesUpdate);
}

bool ZMovieOSD::setLineSpacing(float spacing)
{
    return storeChanged(_lock, _lineSpacing, spacing, _updateMask, AttributesUpdate | PlacementUpdate);
}

bool ZMovieOSD::setHPosition(int position)
{
    return storeChanged(_lock, _hPosition, position, _updateMask, PlacementUpdate);
}

// Both values are checked because updateVPosition can move _vPosition away from the preference.
// With preference 4 shown as 3, choosing 3 must still be stored, or the position would return to 4
// when a letter box appears.
bool ZMovieOSD::setVPosition(int position)
{
    std::lock_guard guard(_lock);
    if (position == _vPosition && position == _vPositionPrefs)
        return false;
    _vPosition = position;
    _vPositionPrefs = position;
    _updateMask |= PlacementUpdate;
    return true;
}

// Takes percent and keeps a fraction: 5 is stored as 0.05, and hMargin() multiplies by 100 again.
bool ZMovieOSD::setHMargin(float percent)
{
    return storeChanged(_lock, _hMargin, percent / 100, _updateMask, AttributesUpdate | PlacementUpdate);
}

bool ZMovieOSD::setVMargin(float percent)
{
    return storeChanged(_lock, _vMargin, percent / 100, _updateMask, PlacementUpdate);
}

// Both locks are taken together, so two renderers copying from each other cannot deadlock and the
// source's style cannot change halfway. Fields are compared one by one, so equal ones add no bits.
void ZMovieOSD::copyStyle(const ZMovieOSD &source)
{
    std::scoped_lock guard(_lock, source._lock);
    setShadowColor(source._shadowColor);
    setShadowBlur(source._shadowBlur);
    setShadowOffset(source._shadowOffset);
    setShadowDarkness(source._shadowDarkness);
    setFontName(source._fontName, source._fontSize);
    setTextColor(source._textColor);
    setStrokeColor(source._strokeColor);
    // Copied as stored: setStrokeWidth would turn -5 into 5.
    storeChanged(_lock, _strokeWidth, source._strokeWidth, _updateMask, AttributesUpdate);
    storeChanged(_lock, _strokeWidth2, source._strokeWidth2, _updateMask, AttributesUpdate);
    storeChanged(_lock, _paragraphStyle, source._paragraphStyle, _updateMask, AttributesUpdate | PlacementUpdate);
    setLineSpacing(source._lineSpacing);
    storeChanged(_lock, _hPosition, source._hPosition, _updateMask, PlacementUpdate);
    // Position and preference are copied separately, as setVPosition would make them equal and
    // lose a preference of 4 now shown as 3.
    storeChanged(_lock, _vPosition, source._vPosition, _updateMask, PlacementUpdate);
    _vPositionPrefs = source._vPositionPrefs;
    storeChanged(_lock, _hMargin, source._hMargin, _updateMask, AttributesUpdate | PlacementUpdate);
    storeChanged(_lock, _vMargin, source._vMargin, _updateMask, PlacementUpdate);
    setViewBounds(source._viewBounds, source._movieRect, source._autoSizeWidth);
    setImageBaseWidth(source._imageBaseWidth);
}

QColor ZMovieOSD::shadowColor() const { std::lock_guard guard(_lock); return _shadowColor; }
float ZMovieOSD::shadowBlur() const { std::lock_guard guard(_lock); return _shadowBlur; }
float ZMovieOSD::shadowOffset() const { std::lock_guard guard(_lock); return _shadowOffset; }
int ZMovieOSD::shadowDarkness() const { std::lock_guard guard(_lock); return _shadowDarkness; }
QString ZMovieOSD::fontName() const { std::lock_guard guard(_lock); return _fontName; }
float ZMovieOSD::fontSize() const { std::lock_guard guard(_lock); return _fontSize; }
Qt::Alignment ZMovieOSD::textAlignment() const { std::lock_guard guard(_lock); return _paragraphStyle.alignment; }
QColor ZMovieOSD::textColor() const { std::lock_guard guard(_lock); return _textColor; }
QColor ZMovieOSD::strokeColor() const { std::lock_guard guard(_lock); return _strokeColor; }
float ZMovieOSD::strokeWidth() const { std::lock_guard guard(_lock); return _strokeWidth; }
float ZMovieOSD::lineSpacing() const { std::lock_guard guard(_lock); return _lineSpacing; }
int ZMovieOSD::hPosition() const { std::lock_guard guard(_lock); return _hPosition; }
int ZMovieOSD::vPosition() const { std::lock_guard guard(_lock); return _vPosition; }
int ZMovieOSD::vPositionPrefs() const { std::lock_guard guard(_lock); return _vPositionPrefs; }
float ZMovieOSD::hMargin() const { std::lock_guard guard(_lock); return _hMargin * 100; }
float ZMovieOSD::vMargin() const { std::lock_guard guard(_lock); return _vMargin * 100; }

// Derives the shown position from the preference, which is kept so that the choice returns with
// the letter box. Preference 4 gives 4 with a letter box and 3 without; 0 gives 0 or 1. Other
// preferences return early and add no bit.
void ZMovieOSD::updateVPosition(bool hasLetterBox)
{
    std::lock_guard guard(_lock);
    if (_vPositionPrefs == 4)
        _vPosition = hasLetterBox ? 4 : 3;
    else if (_vPositionPrefs == 0)
        _vPosition = hasLetterBox ? 0 : 1;
    else
        return;
    _updateMask |= PlacementUpdate;
}

bool ZMovieOSD::setViewBounds(const QRectF &viewBounds, const QRectF &movieRect, float autoSizeWidth)
{
    std::lock_guard guard(_lock);
    // The larger width is what gets stored, so it is also what is compared: a movie 800 wide with
    // autoSizeWidth 600 stores 800, and the same call again returns false.
    const float width = qMax(float(movieRect.width()), autoSizeWidth);
    if (viewBounds == _viewBounds && movieRect == _movieRect && width == _autoSizeWidth)
        return false;
    _viewBounds = viewBounds;
    _movieRect = movieRect;
    _autoSizeWidth = width;
    // ContentUpdate is added only when there is something to render, since hasContent takes that
    // bit as content.
    if (_string || !_image.isNull())
        _updateMask |= ContentUpdate;
    _updateMask |= ShadowUpdate | FontUpdate | AttributesUpdate | PlacementUpdate;
    return true;
}

QRectF ZMovieOSD::viewBounds() const { std::lock_guard guard(_lock); return _viewBounds; }
QRectF ZMovieOSD::movieRect() const { std::lock_guard guard(_lock); return _movieRect; }
float ZMovieOSD::autoSizeWidth() const { std::lock_guard guard(_lock); return _autoSizeWidth; }

// Leaves _image alone; drawOnScreen prefers the string, so an image shows only while the string is
// none.
bool ZMovieOSD::setString(const std::optional<ZAttributedString> &string)
{
    std::lock_guard guard(_lock);
    if (string == _string)
        return false;
    _string = string;
    _updateMask |= ContentUpdate;
    return true;
}

bool ZMovieOSD::setImage(const QImage &image)
{
    std::lock_guard guard(_lock);
    // QImage compares pixels here, so an equal image in another buffer changes nothing.
    if (image == _image)
        return false;
    _image = image;
    _updateMask |= ContentUpdate;
    return true;
}

void ZMovieOSD::setImageBaseWidth(float width)
{
    std::lock_guard guard(_lock);
    if (width == _imageBaseWidth)
        return;
    _imageBaseWidth = width;
    _updateMask |= ContentUpdate;
}

float ZMovieOSD::imageBaseWidth() const
{
    std::lock_guard guard(_lock);
    return _imageBaseWidth;
}

// Takes _lock before _texLock, as drawOnScreen does; the reverse order could deadlock.
// ShadowUpdate and FontUpdate stay set for the next content.
void ZMovieOSD::clearContent()
{
    std::lock_guard guard(_lock);
    {
        std::lock_guard texGuard(_texLock);
        _texImage = QImage();
    }
    _string.reset();
    _image = QImage();
    _updateMask &= ~uint32_t(ContentUpdate | AttributesUpdate | PlacementUpdate);
}

bool ZMovieOSD::hasContent() const
{
    return !texImage().isNull() || (_updateMask & ContentUpdate);
}

QImage ZMovieOSD::texImage() const
{
    std::lock_guard guard(_texLock);
    return _texImage;
}

// Installs a finished image and cancels pending content, so the next drawOnScreen does not replace
// it unless the content changes again. Only _texLock is held, so the mask must be atomic. Cache
// keys do not compare pixels: a separately made image that looks the same counts as new.
bool ZMovieOSD::setTexImage(const QImage &image)
{
    std::lock_guard guard(_texLock);
    if (image.cacheKey() == _texImage.cacheKey())
        return false;
    _texImage = image;
    _updateMask &= ~uint32_t(ContentUpdate);
    _updateMask |= AttributesUpdate | PlacementUpdate;
    return true;
}

// Renders under _lock, so style and content cannot change midway, and takes _texLock just to store
// the result. With neither string nor image, the stored image becomes null.
void ZMovieOSD::drawOnScreen()
{
    std::lock_guard guard(_lock);
    if (_updateMask & ContentUpdate) {
        _updateMask &= ~uint32_t(ContentUpdate);
        const QImage image = _string            ? makeTexImageForString(*_string)
                             : !_image.isNull() ? makeTexImageForImage(_image)
                                                : QImage();
        std::lock_guard texGuard(_texLock);
        _texImage = image;
    }
    _updateMask &= ~uint32_t(AttributesUpdate | PlacementUpdate);
}

// Scales the spacing from a 640-wide picture to the given width: 5 at width 1280 gives 10.
float ZMovieOSD::adjustedLineSpacing(float width) const
{
    std::lock_guard guard(_lock);
    return width * _lineSpacing / 640;
}
