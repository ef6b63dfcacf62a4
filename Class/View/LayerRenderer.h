#pragma once
// Draws the layers of the movie view in the view's OpenGL context: images
// with premultiplied alpha, and UYVY pictures converted to RGB by a shader;
// both pass through the colour controls, and the whole frame may be flipped.
// Made and used only while that context is current.
#include "Platform/ZError.h"
#include "View/ColorControls.h"
#include "View/UYVYTexture.h"

#include <QColor>
#include <QMatrix4x4>
#include <QOpenGLShaderProgram>
#include <QRectF>
#include <QSizeF>

#include <memory>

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

    // A texture to upload the picture into: the one that holds a picture
    // of its size when there is one, so that the next movie of a size drawn
    // before (the next recording, the other camera again) reuses its storage
    // instead of the driver making and clearing a new one.
    UYVYTexture &pictureTexture(const ZPicture &picture);

    // Draws the picture held by the texture into frame.
    void drawPicture(const UYVYTexture &picture, const QRectF &frame);

    // Paints a border of the width (points of the root layer) along the
    // edges of the viewport, in the colour, over what is drawn.
    void drawBorder(float width, const QColor &color);

private:
    LayerRenderer() = default;
    void setColorUniforms(QOpenGLShaderProgram &program);
    void setQuad(QOpenGLShaderProgram &program, const QRectF &frame, float s, float t);

    QOpenGLShaderProgram _imageProgram;
    QOpenGLShaderProgram _pictureProgram;
    QMatrix4x4 _projection;
    QSizeF _rootSize;
    ColorMatrix _color;
    float _positions[8] = {};
    float _texCoords[8] = {};
    UYVYTexture _pictureTextures[2];
    int _lastPictureTexture = 0;
};
