#pragma once
// Encodes a picture as a GIF file through giflib: the colours reduced to a
// palette of 256 by giflib's median-cut quantizer, one image, no
// transparency.
#include <QByteArray>
#include <QImage>

#include <optional>

namespace GifWriter {

// The GIF file's bytes; none when the picture is empty or giflib fails.
std::optional<QByteArray> encode(const QImage &image);

}
