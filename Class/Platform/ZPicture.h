#pragma once
// A decoded picture on its way to the display: packed UYVY 4:2:2 (bytes Cb,
// Y0, Cr, Y1), rows of `stride` bytes. The memory belongs to a slot of the
// video track's picture queue; while the display holds the shared pointer the
// decoder does not write into that slot again.
#include <cstdint>
#include <memory>

// How a picture's Y'CbCr becomes R'G'B': the matrix of its stream, its
// range (video range 16-235/240, or JPEG's full 0-255) and where its chroma
// samples lie. A stream that does not say which matrix takes BT.709 from
// 720 rows up and BT.601 below.
struct PictureColors {
    enum class Matrix : uint8_t { Untagged, BT601, BT709 };
    Matrix matrix = Matrix::Untagged;
    bool fullRange = false;
    // A pair's chroma lies between its two pixels (JPEG, MPEG-1), not at its
    // left one (MPEG-2, H.264).
    bool chromaCentred = false;
    // Each chroma row was taken for two rows of the picture (a 4:2:0
    // stream whose chroma rows were repeated): rows 2j and 2j + 1 carry the
    // same Cb and Cr, sited between them.
    bool chromaRowPairs = false;

    Matrix matrixAt(int height) const
    {
        if (matrix != Matrix::Untagged)
            return matrix;
        return height >= 720 ? Matrix::BT709 : Matrix::BT601;
    }
    bool operator==(const PictureColors &) const = default;
};

struct ZPicture {
    uint8_t *data = nullptr;
    int width = 0;     // pixels shown
    int height = 0;
    int stride = 0;    // bytes per row (2 x width rounded up to 32 pixels)
    double time = 0;   // presentation time in seconds, from the start of the movie
    PictureColors colors;
};

using ZPictureRef = std::shared_ptr<const ZPicture>;
