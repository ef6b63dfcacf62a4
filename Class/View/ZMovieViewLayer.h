#pragma once
// The root of the movie view's layer tree: a black background with the movie
// layer, the logo and the message, error and subtitle layers above it. Lays
// out its sublayers before each drawing and draws them in order of their z
// position (equal positions in the order they were added). Layers take what
// is new by the host clock it is given.
#include "Platform/HostClock.h"
#include "View/Layer.h"

#include <functional>
#include <memory>
#include <vector>

class ImageLayer;
class ZMovieLayer;
class ZMovieOSDLayer;

class ZMovieViewLayer {
public:
    explicit ZMovieViewLayer(HostClock &clock = HostClock::system());
    ZMovieViewLayer(const ZMovieViewLayer &) = delete;
    ZMovieViewLayer &operator=(const ZMovieViewLayer &) = delete;
    ~ZMovieViewLayer();

    // How the tree reaches its view: a redraw request, and whether some
    // sublayer wants asking at every display refresh.
    void setDisplayHandlers(std::function<void()> needsDisplay, std::function<void(bool)> asynchronousChanged);

    QSizeF bounds() const { return _bounds; }
    void setBounds(const QSizeF &size);

    void setMovie(const std::shared_ptr<ZMovieLayer> &layer);
    // Where the movie layer is drawn, worked out by the view.
    QRectF movieRect() const { return _movieRect; }
    void setMovieRect(const QRectF &rect);
    void setIcon(const std::shared_ptr<ImageLayer> &layer);
    void setMessage(const std::shared_ptr<ZMovieOSDLayer> &layer);
    void setError(const std::shared_ptr<ZMovieOSDLayer> &layer);
    ZMovieLayer *movie() const { return _movie.get(); }
    ImageLayer *icon() const { return _icon.get(); }
    ZMovieOSDLayer *message() const { return _message.get(); }
    ZMovieOSDLayer *error() const { return _error.get(); }
    ZMovieOSDLayer *subtitle() const { return _subtitle.get(); }

    // The highlight of a drop: a border of that width in the layer's border
    // colour (0, 0.5, 1) over everything; 0 for none.
    float borderWidth() const { return _borderWidth; }
    void setBorderWidth(float width);

    bool subtitleEnabled() const { return _subtitleEnabled; }
    void setSubtitleEnabled(bool enabled);

    // Asks each asynchronous sublayer for what is due at the display refresh;
    // true when one has something new to draw.
    bool updateAsynchronousLayers(uint64_t displayTime);
    // Asks the sublayer for what is due now, and redraws when it has
    // something new.
    void updateImageNow(Layer &layer);

    void layoutSublayers();
    // Lays out and draws the tree; the view's context is current.
    void paint(LayerPaintContext &context);
    // Frees the OpenGL objects of every layer, including those that have
    // left the tree since the last drawing; the view's context is current.
    void releaseGL();

    void setNeedsDisplay();
    void sublayerAsynchronousChanged();

private:
    void replaceOldOSD(const std::shared_ptr<ZMovieOSDLayer> &old, const std::shared_ptr<ZMovieOSDLayer> &layer);
    void addSublayer(const std::shared_ptr<Layer> &layer);
    void removeSublayer(const std::shared_ptr<Layer> &layer);
    void layoutOSD(ZMovieOSDLayer *layer);

    HostClock &_clock;
    QSizeF _bounds;
    QRectF _movieRect;
    bool _subtitleEnabled = false;
    float _borderWidth = 0;
    std::shared_ptr<ZMovieLayer> _movie;
    std::shared_ptr<ImageLayer> _icon;
    std::shared_ptr<ZMovieOSDLayer> _message;
    std::shared_ptr<ZMovieOSDLayer> _error;
    std::shared_ptr<ZMovieOSDLayer> _subtitle;

    std::vector<std::shared_ptr<Layer>> _sublayers;   // in the order added
    std::vector<Layer *> _paintOrder;                 // reused by each drawing
    std::vector<std::shared_ptr<Layer>> _retired;     // removed, OpenGL objects not yet freed
    bool _inPaint = false;
    bool _asynchronous = false;
    std::function<void()> _needsDisplay;
    std::function<void(bool)> _asynchronousChanged;
};
