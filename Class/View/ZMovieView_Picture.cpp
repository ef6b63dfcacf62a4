// The movie view's picture geometry, colour controls and flips.
#include "ZMovieView.h"

#include "ZMovieLayer.h"
#include "ZMovieViewDelegate.h"
#include "ZMovieViewLayer.h"

// Without a movie the whole view counts as the picture. The rectangle is kept here for captures
// and handed to the root layer for drawing, so the two agree. A caller that draws right
// afterwards, as getCurrentImage does, passes false to save a redraw.
void ZMovieView::updateMovieRect(bool redisplayNow)
{
    const QRectF bounds(QPointF(0, 0), _rootLayer->bounds());
    _movieRect = _rootLayer->movie() ? calcMovieRectForBoundingRect(bounds) : bounds;
    _rootLayer->setMovieRect(_movieRect);
    if (redisplayNow)
        redisplay();
}

QRectF ZMovieView::calcMovieRectForBoundingRect(const QRectF &rect) const
{
    // Works on a copy of _geometry: the movie's size and the window's state are read afresh at
    // each call and are not kept.
    PictureGeometry::Inputs inputs = _geometry;
    inputs.movieSize = _rootLayer->movie() ? _rootLayer->movie()->pictureSize() : QSizeF();
    inputs.fullScreen = _delegate && _delegate->isFullScreen();
    inputs.desktopBackground = _delegate && _delegate->isDesktopBackground();
    return PictureGeometry::movieRectForBoundingRect(rect, inputs);
}

void ZMovieView::setFullScreenMovieSize(const QSizeF &size)
{
    _geometry.fixedSize = size;
    updateMovieRect(true);
}

void ZMovieView::setLetterBox(const PictureGeometry::LetterBox &letterBox)
{
    _geometry.letterBox = letterBox;
    updateMovieRect(true);
}

// The input is a reference into _colorControls, so the limited value is stored there directly
// before the redraw.
void ZMovieView::setFilterInput(float &input, float value, float min, float max)
{
    input = ColorControls::filterInput(value, min, max);
    redisplay();
}

void ZMovieView::setBrightness(float value)
{
    setFilterInput(_colorControls.brightness, value, ColorControls::minBrightness, ColorControls::maxBrightness);
}

void ZMovieView::setSaturation(float value)
{
    setFilterInput(_colorControls.saturation, value, ColorControls::minSaturation, ColorControls::maxSaturation);
}

void ZMovieView::setContrast(float value)
{
    setFilterInput(_colorControls.contrast, value, ColorControls::minContrast, ColorControls::maxContrast);
}

void ZMovieView::setHue(float value)
{
    setFilterInput(_colorControls.hue, value, ColorControls::minHue, ColorControls::maxHue);
}

// True means unflipped and false applies the flip. There is one _flip for both directions: a
// left-right flip replaces a top-bottom one, and true from either setter clears whichever is set.
void ZMovieView::turnVideo(PictureFlip flip, bool value)
{
    _flip = value ? PictureFlip::None : flip;
    redisplay();
}

void ZMovieView::turnVideoTopWithValue(bool value)
{
    turnVideo(PictureFlip::TopBottom, value);
}

void ZMovieView::turnVideoRightWithValue(bool value)
{
    turnVideo(PictureFlip::LeftRight, value);
}
