#pragma once
// Draws the layers of the movie view in the view's OpenGL context: images
// with premultiplied alpha, and UYVY pictures converted to RGB by a shader.
// Made and used only while that context is current.
#include <QMatrix4x4>
#include <QOpenGLShaderProgram>
#include <QRectF>
#include <QSizeF>

class UYVYTexture;

class LayerRenderer {
public:
    LayerRenderer();

    // Starts a frame: clears to black and maps points of a root layer of the
    // given size (origin bottom left) onto the viewport.
    void begin(const QSizeF &rootSize);

    // Draws an RGBA texture (premultiplied, first row at the top) into frame.
    void drawImage(unsigned texture, const QRectF &frame);

    // Draws the picture held by the texture into frame.
    void drawPicture(const UYVYTexture &picture, const QRectF &frame);

private:
    void setQuad(QOpenGLShaderProgram &program, const QRectF &frame, float s, float t);

    QOpenGLShaderProgram _imageProgram;
    QOpenGLShaderProgram _pictureProgram;
    QMatrix4x4 _projection;
    float _positions[8] = {};
    float _texCoords[8] = {};
};
