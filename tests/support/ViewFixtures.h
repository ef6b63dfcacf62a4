#pragma once
// Colour-bar pictures for the view tests, and the check that a grabbed view
// shows them.
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace TestSupport {

// How long a shown window may take to be mapped and exposed on a loaded
// machine.
constexpr int windowExposedTimeoutMs = 30000;

// One frame of an ffmpeg bar source (smptebars, smptehdbars) as UYVY, and as
// the RGB that ffmpeg's own converter makes of it with the matrix that fits
// the picture's size.
struct Bars {
    int width = 0, height = 0;
    QByteArray uyvy;
    QImage rgb;
};
Bars makeBars(const QString &source, int width, int height);

// Compares the grabbed view with the bars where the bars are locally of one
// colour, and checks that the view is black outside the picture rectangle
// (given with the origin at the bottom left).
void expectBarsShown(const QImage &grab, const Bars &bars, const QRectF &frame);

// The picture rectangle of a view of the given size in a window, with no
// letter box: the picture as large as fits, centred.
QRectF fittedFrame(const QSizeF &viewSize, const QSizeF &pictureSize);

// Whether the image shows anything but its background (the colour of its
// top-left pixel).
bool showsAnything(const QImage &image);

}
