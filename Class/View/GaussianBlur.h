#pragma once
// A separable Gaussian blur of an 8-bit alpha plane, used for the soft
// shadow of on-screen-display images. 16-bit fixed-point levels and weights,
// rows worked whole so that the compiler vectorises them, buffers kept per
// thread. Safe on any thread.
#include <cstdint>

// Blurs the plane of width × height bytes, stride bytes a row, in place with
// a Gaussian of the given standard deviation in pixels (over 3 deviations
// each way; what lies outside the plane reads as 0); nothing for a
// deviation below 0.1.
void gaussianBlurAlpha(uint8_t *plane, int width, int height, int stride, double sigma);
