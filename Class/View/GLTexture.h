#pragma once
// Helpers for the 2D textures of the layers, in the current OpenGL context.
#include <QOpenGLFunctions>

// Binds the texture, making it first when it is 0: linear filtering, edges
// clamped.
void bindLayerTexture(QOpenGLFunctions *gl, unsigned &texture);
// Deletes the texture when there is one and sets it to 0.
void deleteLayerTexture(unsigned &texture);
