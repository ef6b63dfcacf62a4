#pragma once
// A separable Gaussian blur of an 8-bit alpha plane, used for the soft
// shadow of on-screen-display images. Safe on any thread.
#include <QImage>

// Blurs the image (Format_Alpha8) in place with a Gaussian of the given
// standard deviation in pixels; nothing for a deviation below 0.1.
void gaussianBlurAlpha(QImage &alpha, double sigma);
