/*
 * Turns an image into a GIF in memory: the pixels are split into three colour planes, quantized to
 * palette indices and written line by line through a callback that appends to a byte array.
 */
#include "Platform/GifWriter.h"

#include <gif_lib.h>

#include <memory>
#include <vector>

namespace GifWriter {

namespace {

int appendToArray(GifFileType *file, const GifByteType *bytes, int length)
{
    static_cast<QByteArray *>(file->UserData)->append(reinterpret_cast<const char *>(bytes), length);
    return length;
}

struct MapDeleter {
    void operator()(ColorMapObject *map) const { GifFreeMapObject(map); }
};

}

std::optional<QByteArray> encode(const QImage &image)
{
    if (image.isNull())
        return std::nullopt;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int width = rgb.width(), height = rgb.height();
    const size_t pixels = size_t(width) * size_t(height);
    std::vector<GifByteType> red(pixels), green(pixels), blue(pixels), indices(pixels);
    for (int y = 0; y < height; ++y) {
        // Qt pads rows to four bytes (5 pixels take 15 bytes of 16), so each row is fetched by
        // itself.
        const uchar *row = rgb.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            red[i] = row[3 * x];
            green[i] = row[3 * x + 1];
            blue[i] = row[3 * x + 2];
        }
    }
    int colours = 256;
    GifColorType palette[256] = {};
    if (GifQuantizeBuffer(unsigned(width), unsigned(height), &colours, red.data(), green.data(), blue.data(),
                          indices.data(), palette) == GIF_ERROR)
        return std::nullopt;
    // GifMakeMapObject takes only powers of two, so the whole palette is passed even if fewer
    // colours were found.
    const std::unique_ptr<ColorMapObject, MapDeleter> map(GifMakeMapObject(256, palette));
    if (!map)
        return std::nullopt;

    QByteArray bytes;
    int error = 0;
    GifFileType *file = EGifOpen(&bytes, appendToArray, &error);
    if (!file)
        return std::nullopt;
    // Must precede EGifPutScreenDesc, which writes the version into the header.
    EGifSetGifVersion(file, true);
    bool written = EGifPutScreenDesc(file, width, height, 8, 0, map.get()) == GIF_OK
                   && EGifPutImageDesc(file, 0, 0, width, height, false, nullptr) == GIF_OK;
    for (int y = 0; written && y < height; ++y)
        written = EGifPutLine(file, indices.data() + size_t(y) * size_t(width), width) == GIF_OK;
    // Closed after a failed write too, because this frees the file; on success it adds the
    // trailer, so bytes is complete only now.
    const bool closed = EGifCloseFile(file, &error) == GIF_OK;
    if (!written || !closed)
        return std::nullopt;
    return bytes;
}

}
