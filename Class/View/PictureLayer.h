#pragma once
// A movie layer that takes pictures from a source when asked for what is new
// and shows the newest one across its frame: the picture is uploaded once
// into a texture and converted to RGB by the shader. Without a picture the
// layer is black; drawing again without a new picture draws the last one.
// The textures are the renderer's, kept from one movie layer to the next.
#include "Platform/ZPicture.h"
#include "ZMovieLayer.h"

class UYVYTexture;

class PictureLayer : public ZMovieLayer {
public:
    // Takes the source's picture due at the display time; true when there
    // was a new one to draw.
    bool updateImage(std::optional<uint64_t> displayTime) override;
    void paint(LayerPaintContext &context) override;
    void releaseGL() override;

    uint64_t picturesShown() const override { return _picturesShown; }
    // The renderer's texture the picture was uploaded into; none before.
    const UYVYTexture *uploadedTexture() const { return _texture; }

protected:
    // The picture due at the display time (none: what is shown stays).
    virtual ZPictureRef nextPicture(std::optional<uint64_t> displayTime) = 0;
    // Lets go of the held picture (the source's slot becomes free again).
    void dropPicture();

private:
    ZPictureRef _image;         // held until the next one replaces it
    bool _uploaded = false;     // _image is in the texture
    bool _drawn = false;        // _image has been drawn (and counted) once
    UYVYTexture *_texture = nullptr;   // the renderer's, holding _image once uploaded
    uint64_t _picturesShown = 0;
};
