#pragma once
// The shadowed passes of an on-screen-display image: a drawing laid over its
// own soft shadow, again and again, so that each pass deepens the shadow.
// Repeating "shadow, then drawing" source-over n times over a clear image
// gives, at each pixel, the one-pass result A scaled by the geometric sum
// 1 + B + … + B^(n-1), where B is what both layers let through; so the
// passes are worked out in one sweep instead of being pasted n times. Safe
// on any thread.
#include <QColor>
#include <QImage>
#include <QPoint>

struct ShadowPasses {
    QColor color;
    double blurRadius = 0;  // pixels; the Gaussian's deviation is half of it
    QPoint offset;          // pixels, right and down
    int passes = 1;
};

// Writes every pixel of target (Format_ARGB32_Premultiplied, the drawing's
// size): the drawing (the same format) over its shadow, the given number of
// passes over a clear image. inkBounds, when the caller knows it, holds every
// pixel of the drawing that is not clear; else the drawing is searched.
void drawShadowPasses(const QImage &drawing, const ShadowPasses &shadow, QImage &target,
                      const QRect *inkBounds = nullptr);
