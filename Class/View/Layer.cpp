/*
 * Holds a layer's geometry and visibility and passes changes up to its tree. The setters here
 * ignore a value equal to the one held, so that only a change asks for a redraw; outside a tree
 * the value is just stored.
 */
#include "View/Layer.h"

#include "View/LayerGeometry.h"
#include "ZMovieViewLayer.h"

void Layer::setPosition(const QPointF &position)
{
    if (position == _position)
        return;
    _position = position;
    setNeedsDisplay();
}

void Layer::setAnchorPoint(const QPointF &anchor)
{
    if (anchor == _anchorPoint)
        return;
    _anchorPoint = anchor;
    setNeedsDisplay();
}

void Layer::setSize(const QSizeF &size)
{
    if (size == _size)
        return;
    _size = size;
    setNeedsDisplay();
}

QRectF Layer::frame() const
{
    return LayerGeometry::frameFor(_position, _anchorPoint, _size);
}

void Layer::setFrame(const QRectF &frame)
{
    setSize(frame.size());
    // The inverse of frameFor: a frame at (10, 20) of 100 × 50 with the anchor (0.5, 0.5) gives
    // the position (60, 45).
    setPosition(QPointF(frame.x() + _anchorPoint.x() * frame.width(), frame.y() + _anchorPoint.y() * frame.height()));
}

void Layer::setHidden(bool hidden)
{
    if (hidden == _hidden)
        return;
    _hidden = hidden;
    setNeedsDisplay();
}

void Layer::setAsynchronous(bool asynchronous)
{
    if (asynchronous == _asynchronous)
        return;
    _asynchronous = asynchronous;
    // The tree is told of the change of mode; no redraw is asked for.
    if (_root)
        _root->sublayerAsynchronousChanged();
}

bool Layer::updateImage(std::optional<uint64_t>)
{
    return false;
}

void Layer::updateImageNow()
{
    if (_root)
        _root->updateImageNow(*this);
}

void Layer::setNeedsDisplay()
{
    if (_root)
        _root->setNeedsDisplay();
}
