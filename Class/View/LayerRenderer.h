#pragma once
// Draws the layers of the movie view in the view's OpenGL context: images
// with premultiplied alpha, and UYVY pictures converted to RGB by a shader;
// both pass through the colour controls, and the whole frame may be flipped.
// Made and used only while that context is current. The picture textures
// are kept from one movie to the next, and their storage is made by the
// view's context lent to a thread of its own (GLContextLoan): the renderer
// says which sizes it wants and takes the textures made.
#include "Platform/ZError.h"
#include "View/ColorControls.h"
#include "View/UYVYTexture.h"

#include <QColor>
#include <QMatrix4x4>
#include <QOpenGLShaderProgram>
#include <QRectF>
#include <QSizeF>

#include <memory>
#include <utility>
#include <vector>

class LayerRenderer {
public:
    static const QString errorDomain;
    enum ErrorCode { NoContext = 1, NoShaders = 2 };

    // Builds the shaders in the current context. None when no context is
    // current or a shader cannot be built there: `error` then tells the user
    // which, and the log line has the driver's own words.
    static std::unique_ptr<LayerRenderer> make(ZError *error);
    // Frees the picture textures: the context is current.
    ~LayerRenderer();

    // Starts a frame: clears to black and maps points of a root layer of the
    // given size (origin bottom left) onto the viewport, turned by the flip;
    // everything drawn in the frame goes through the colour map.
    void begin(const QSizeF &rootSize, PictureFlip flip = PictureFlip::None, const ColorMatrix &color = {});

    // Draws an RGBA texture (premultiplied, first row at the top) into frame.
    void drawImage(unsigned texture, const QRectF &frame);

    // The texture to upload the picture into, whose storage has the
    // picture's size: the one kept for that size, so that the next movie of
    // a size drawn before (the next recording, the other camera) reuses it.
    // None while its storage is wanted: it is made off the window's thread.
    // With `now` (a drawing read back at once) it is made here instead.
    UYVYTexture *pictureTexture(const ZPicture &picture, bool now);
    // Wants the storage for pictures of these sizes ahead.
    void preparePictureTextures(const std::vector<QSize> &pictureSizes);
    // The sizes (texels) wanted and not yet given out; each is given once.
    bool wantsPictureTextures() const { return !_pictureTexturesWanted.empty(); }
    std::vector<QSize> takeWantedPictureTextures();
    // A texture made for a size given out (UYVYTexture::makeTexture, in
    // this context on another thread): the next frame draws with it.
    void pictureTextureMade(QSize texels, unsigned texture);
    // No thread makes the storage: from now on it is made where drawn.
    void makePictureTexturesInPlace();
    // Draws a small picture where no frame shows it, so that the driver
    // builds the code of the picture shader now (it builds it for the state
    // it is drawn in, at its first drawing) and not at a movie's first
    // picture. Any thread the context is current on, while no other uses
    // the renderer.
    void warmUpPictureDrawing();

    // Draws the picture held by the texture into frame.
    void drawPicture(const UYVYTexture &picture, const QRectF &frame);

    // Paints a border of the width (points of the root layer) along the
    // edges of the viewport, in the colour, over what is drawn.
    void drawBorder(float width, const QColor &color);

private:
    struct PictureSlot {
        UYVYTexture texture;
        uint64_t lastUse = 0;
    };

    LayerRenderer() = default;
    void setColorUniforms(QOpenGLShaderProgram &program);
    void setQuad(QOpenGLShaderProgram &program, const QRectF &frame, float s, float t);
    PictureSlot *pictureSlot(QSize texels);
    // A slot without storage, else the one used longest ago.
    PictureSlot &freePictureSlot();
    void wantPictureTexture(QSize texels);
    // The textures made off the window's thread take their slots.
    void adoptMadePictureTextures();

    QOpenGLShaderProgram _imageProgram;
    QOpenGLShaderProgram _pictureProgram;
    // The same without the colour controls, drawn while they are neutral: a
    // software rasterizer spends a third of a picture's drawing on them.
    QOpenGLShaderProgram _neutralPictureProgram;
    QMatrix4x4 _projection;
    QSizeF _rootSize;
    ColorMatrix _color;
    float _positions[8] = {};
    float _texCoords[8] = {};
    // The two cameras of a movie and one of the next movie's.
    PictureSlot _pictureSlots[3];
    uint64_t _pictureUses = 0;
    std::vector<QSize> _pictureTexturesWanted;
    std::vector<QSize> _pictureTexturesGiven;    // given out, not yet made
    std::vector<std::pair<QSize, unsigned>> _pictureTexturesMade;   // adopted at the next frame
    bool _pictureTexturesInPlace = false;
};
