#pragma once
// The images drawn at build time, kept in the resources as their pixels
// (premultiplied ARGB, 32 bits a pixel in the machine's order) behind a
// header of a tag and the size, so that loading one is a look at memory.
#include <QByteArray>
#include <QImage>

// The file's bytes for an image (converted to premultiplied ARGB).
QByteArray encodeRenderedImage(const QImage &image);

// The image the bytes hold, over the bytes themselves (which must outlive
// it; it copies itself when painted on); a null image when they hold none.
QImage decodeRenderedImage(const uchar *data, qint64 size);
