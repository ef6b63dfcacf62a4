/*
 * Settles the area first, by under-scan, then picks a fixed size, the whole area or an aspect fit
 * for the picture. Pictures that may leave room above and below get their height in the area from
 * the letter-box rule.
 */
#include "View/PictureGeometry.h"

#include <algorithm>

namespace PictureGeometry {

namespace {

QRectF aspectFitRect(const QRectF &area, const Inputs &inputs)
{
    const double w = inputs.movieSize.width(), h = inputs.movieSize.height();
    // Without a usable movie size or area height there is no ratio to keep, and the divisions
    // below would fail.
    if (!(w > 0 && h > 0) || !(area.height() > 0))
        return area;
    // A picture wider in shape than the area takes its full width: 1920 by 960 in 1000 by 800
    // becomes 500 high. Otherwise it takes the full height, leaving no room for a letter box.
    if (w / h > area.width() / area.height()) {
        const double height = h * area.width() / w;
        const double v = letterBoxOffset(QSizeF(area.width(), height), area.size(), inputs.letterBox);
        return QRectF(area.x(), area.y() + v, area.width(), height);
    }
    const double width = w * area.height() / h;
    return QRectF(area.x() + (area.width() - width) / 2, area.y(), width, area.height());
}

}

QRectF underScannedRect(const QRectF &area, float underScan)
{
    const float u = underScan / 100;
    const float dw = u * float(area.width()), dh = u * float(area.height());
    return QRectF(area.x() + dw / 2, area.y() + dh / 2, area.width() - dw, area.height() - dh);
}

double letterBoxOffset(const QSizeF &picture, const QSizeF &area, const LetterBox &letterBox)
{
    const double centred = (area.height() - picture.height()) / 2;
    if (letterBox.lines == 0 || !letterBox.subtitleInLetterBox || !letterBox.lineHeight || !letterBox.lineSpacing)
        return centred;
    const float width = float(picture.width());
    // For a step of 150, two lines and a margin of 20, lb starts at 320. A picture 800 high in an
    // area of 1080 does not fit above that, so one line is given up and 170 remains, which beats
    // the centred 140.
    const double step = double(letterBox.lineHeight(width)) + double(letterBox.lineSpacing(width)) / 2;
    double lb = letterBox.lines * step + letterBox.screenMargin;
    // A step of no height could never lower lb: only positive steps loop.
    while (step > 0 && lb + picture.height() > area.height())
        lb -= step;
    return std::max(centred, lb);
}

QRectF movieRectForBoundingRect(const QRectF &bounds, const Inputs &inputs)
{
    QRectF area = bounds;
    if (inputs.fullScreen && inputs.underScan > 0)
        area = underScannedRect(area, inputs.underScan);
    if (inputs.fullScreen || inputs.desktopBackground) {
        const QSizeF fixed = inputs.fixedSize;
        if (fixed.width() > 0 || fixed.height() > 0) {
            // A fixed size too large for the area falls through to the aspect fit, even when fill
            // is set.
            if (fixed.width() <= area.width() && fixed.height() <= area.height()) {
                const double v = letterBoxOffset(fixed, area.size(), inputs.letterBox);
                return QRectF(area.x() + (area.width() - fixed.width()) / 2, area.y() + v, fixed.width(),
                              fixed.height());
            }
        } else if (inputs.fill != 0) {
            return area;
        }
    }
    return aspectFitRect(area, inputs);
}

}
