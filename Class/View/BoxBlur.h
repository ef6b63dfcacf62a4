#pragma once
// Three box blurs in a row over an 8-bit alpha plane, near a Gaussian of the
// same deviation (the box widths chosen so that their variances add up to
// it), at a cost that does not grow with the deviation: running sums along
// the rows, then down the columns a row at a time so that the compiler
// vectorises them. Used for the soft shadow of on-screen-display images
// where the deviation is large enough (2 pixels and more) for boxes of three
// pixels and wider. Buffers kept per thread; safe on any thread.
#include <array>
#include <cstdint>

// The widths, odd and in pixels, of the three boxes for a deviation.
std::array<int, 3> boxWidthsForGaussian(double sigma);

// Blurs the plane of width × height bytes, stride bytes a row, in place;
// what lies outside the plane reads as 0.
void boxBlurAlpha(uint8_t *plane, int width, int height, int stride, double sigma);
