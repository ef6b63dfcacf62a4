#pragma once
// A layer that shows one image across its frame (the logo, and the base of
// the on-screen-display layers).
#include "View/ImageTexture.h"
#include "View/Layer.h"

class ImageLayer : public Layer {
public:
    const QImage &contents() const { return _contents.image(); }
    void setContents(const QImage &image);

    void paint(LayerPaintContext &context) override;
    void releaseGL() override { _contents.release(); }

private:
    ImageTexture _contents;
};
