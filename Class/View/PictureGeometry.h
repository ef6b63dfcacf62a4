#pragma once
// Where the movie view puts the picture: the rectangle for an area under
// the full-screen choices (under-scan, fill, a fixed picture size) and the
// letter box kept free for subtitle lines below it. Pure functions of their
// inputs, in points with the origin at the bottom left and y growing upward.
#include <QRectF>
#include <QSizeF>

#include <functional>

namespace PictureGeometry {

// The subtitle lines kept free under the picture. The line height and
// spacing are the subtitle renderer's for a picture of the given width.
struct LetterBox {
    int lines = 0;                  // 0 for none
    bool subtitleInLetterBox = false;
    float screenMargin = 0;         // points kept free at the screen's edge
    std::function<float(float pictureWidth)> lineHeight;
    std::function<float(float pictureWidth)> lineSpacing;
};

// What decides the picture rectangle besides the area.
struct Inputs {
    QSizeF movieSize;               // the movie's size under its aspect-ratio mode
    QSizeF fixedSize;               // a fixed full-screen picture size; empty for none
    int fill = 0;                   // 0 keeps the aspect ratio, others fill the area
    float underScan = 0;            // percent, 0 for none
    bool fullScreen = false;
    bool desktopBackground = false;
    LetterBox letterBox;
};

// The area shrunk around its centre by the under-scan percentage on each
// axis (the insets in single precision).
QRectF underScannedRect(const QRectF &area, float underScan);

// The vertical offset of a picture in an area: centred, or raised to leave
// the letter-box lines (and the screen margin) free under it, giving up the
// lines that do not fit one at a time, never lower than centred.
double letterBoxOffset(const QSizeF &picture, const QSizeF &area, const LetterBox &letterBox);

// The picture rectangle for the area: the fixed size or the whole area in
// full screen and desktop background, else the movie fitted with its
// aspect ratio.
QRectF movieRectForBoundingRect(const QRectF &area, const Inputs &inputs);

}
