#pragma once
// A movie layer that takes pictures from a source when asked for what is new
// and shows the newest one across its frame: the picture is uploaded once
// into a texture and converted to RGB by the shader. Without a picture the
// layer is black; drawing again without a new picture draws the last one.
// The textures are the renderer's, kept from one movie layer to the next;
// while the texture for a new picture's size is being made, the picture
// shown before stays.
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
    bool hasUndrawnPicture() const override { return _image && !_drawn; }
    // The renderer's texture the newest picture was uploaded into; none
    // before.
    const UYVYTexture *uploadedTexture() const { return _uploaded ? _texture : nullptr; }

protected:
    // The picture due at the display time (none: what is shown stays).
    virtual ZPictureRef nextPicture(std::optional<uint64_t> displayTime) = 0;
    // Lets go of the held picture (the source's slot becomes free again).
    void dropPicture();

private:
    // The picture last uploaded is still in its texture.
    bool holdsUpload() const;

    ZPictureRef _image;         // held until the next one replaces it
    bool _uploaded = false;     // _image is in the texture
    bool _drawn = false;        // _image has been drawn (and counted) once
    // The renderer's texture holding the picture this layer uploaded last,
    // at the texture's generation then.
    UYVYTexture *_texture = nullptr;
    uint64_t _textureGeneration = 0;
    uint64_t _picturesShown = 0;
};
