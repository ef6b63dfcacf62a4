/*
 * Packs an image as a small header followed by its raw pixel rows, and reads such bytes back
 * without copying them when their alignment allows. Both directions share the header's layout and
 * the machine's byte order.
 */
#include "Platform/RenderedImage.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr char Tag[4] = {'Z', 'R', 'G', 'B'};

struct Header {
    char tag[4];
    uint32_t width;
    uint32_t height;
};

}

QByteArray encodeRenderedImage(const QImage &image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Header header;
    std::memcpy(header.tag, Tag, sizeof Tag);
    header.width = uint32_t(pixels.width());
    header.height = uint32_t(pixels.height());
    QByteArray bytes(reinterpret_cast<const char *>(&header), sizeof header);
    for (int y = 0; y < pixels.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(pixels.constScanLine(y)), qsizetype(pixels.width()) * 4);
    return bytes;
}

QImage decodeRenderedImage(const uchar *data, qint64 size)
{
    Header header;
    if (!data || size < qint64(sizeof header))
        return {};
    // Copied out because the data may start at an address not aligned for the header's integers.
    std::memcpy(&header, data, sizeof header);
    // The size must match exactly: a 2 by 3 image needs 24 bytes after the 12 of the header. The
    // limit on the sides also keeps the row length within an int.
    if (std::memcmp(header.tag, Tag, sizeof Tag) != 0 || header.width == 0 || header.height == 0
        || header.width > 16384 || header.height > 16384
        || size - qint64(sizeof header) != qint64(header.width) * header.height * 4)
        return {};
    const uchar *pixels = data + sizeof header;
    const QImage image(pixels, int(header.width), int(header.height), int(header.width) * 4,
                       QImage::Format_ARGB32_Premultiplied);
    // An image's rows start at 32-bit boundaries: bytes placed otherwise are copied.
    return reinterpret_cast<uintptr_t>(pixels) % 4 == 0 ? image : image.copy();
}
