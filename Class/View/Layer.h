#pragma once
// A layer of the movie view's tree: a rectangle given by its position, anchor
// point and size (points, origin bottom left, y up), drawn with OpenGL in
// the view's context. Layers live on the main thread; changes ask the tree
// for a redraw.
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>

class LayerRenderer;
class ZMovieViewLayer;

struct LayerPaintContext {
    LayerRenderer &renderer;
    // The drawing is read back at once (a capture): what a layer would wait
    // for to be made off the window's thread is made in place.
    bool readBack = false;
};

class Layer {
public:
    virtual ~Layer() = default;

    const QString &name() const { return _name; }
    void setName(const QString &name) { _name = name; }

    QPointF position() const { return _position; }
    void setPosition(const QPointF &position);
    QPointF anchorPoint() const { return _anchorPoint; }
    void setAnchorPoint(const QPointF &anchor);
    QSizeF size() const { return _size; }
    void setSize(const QSizeF &size);
    QRectF frame() const;
    void setFrame(const QRectF &frame);   // keeps the anchor point

    bool isHidden() const { return _hidden; }
    void setHidden(bool hidden);
    double zPosition() const { return _zPosition; }
    void setZPosition(double z) { _zPosition = z; }

    // While a layer is asynchronous the view asks it at every display refresh
    // whether it has something new, and draws only when one has.
    bool isAsynchronous() const { return _asynchronous; }
    void setAsynchronous(bool asynchronous);
    // Takes what is due at the display time (host clock); true when the layer
    // has something new to draw.
    virtual bool updateImage(std::optional<uint64_t> displayTime);

    void setNeedsDisplay();
    // Takes what is due now by the tree's clock and redraws when there was
    // something new; nothing outside a tree.
    void updateImageNow();

    virtual void paint(LayerPaintContext &context) = 0;
    // Frees the layer's OpenGL objects; the view's context is current.
    virtual void releaseGL() {}

private:
    friend class ZMovieViewLayer;
    ZMovieViewLayer *_root = nullptr;   // the tree the layer is in, or none

    QString _name;
    QPointF _position;
    QPointF _anchorPoint{0.5, 0.5};
    QSizeF _size;
    bool _hidden = false;
    double _zPosition = 0;
    bool _asynchronous = false;
};
