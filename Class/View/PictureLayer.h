#pragma once
// A movie layer that pulls pictures from a source at each drawing and shows
// the newest one across its frame: the source's picture is uploaded once into
// a texture and converted to RGB by the shader. Without a picture the layer is
// black; when the source has nothing new the last picture is drawn again.
#include "Movie/ZPicture.h"
#include "View/UYVYTexture.h"
#include "ZMovieLayer.h"

class PictureLayer : public ZMovieLayer {
public:
    void paint(LayerPaintContext &context) override;
    void releaseGL() override;

    uint64_t picturesShown() const override { return _picturesShown; }

protected:
    // The picture due at the display time (none: what is shown stays).
    virtual ZPictureRef nextPicture(std::optional<uint64_t> displayTime) = 0;
    // Lets go of the held picture (the source's slot becomes free again).
    void dropPicture();

private:
    ZPictureRef _image;         // held until the next one replaces it
    bool _uploaded = false;     // _image is in the texture
    UYVYTexture _texture;
    uint64_t _picturesShown = 0;
};
