#pragma once
// What every skinned control shares: the three-part drawing (a left cap at
// its own size, a middle stretched across, a right cap at its own size), the
// loading of a skin's images by prefix and part name, and the geometry rules
// of the skinned button, pop-up, segmented control and slider as plain
// functions of values.
#include <QPixmap>
#include <QRect>
#include <QString>

class QPainter;

// Draws left, middle and right over rect from its top edge; a null piece is
// skipped, the others keep their places.
void drawThreePart(QPainter &painter, const QRect &rect, const QPixmap &left, const QPixmap &middle,
                   const QPixmap &right);

// The image named prefix + part + variant; when that one is missing and a
// fallback variant is given, prefix + part + fallback. Null when neither exists.
QPixmap skinImage(const QString &prefix, const QString &part, const QString &variant = {},
                  const QString *fallback = nullptr);

// A left, middle and right image, each with its pressed (or selected) form.
struct ThreePartImages {
    QPixmap left, leftActive, middle, middleActive, right, rightActive;
    void draw(QPainter &painter, const QRect &rect, bool active) const;
};

namespace SkinGeometry {

// The cap part names of a skinned button, chosen by its tag: below 0 round
// left and flat right, 0 round at both ends, above 0 flat left and round right.
struct ButtonCaps {
    QString left;
    QString right;
    bool operator==(const ButtonCaps &) const = default;
};
ButtonCaps buttonCaps(int tag);

// The top of a button's bezel in its frame: centred on the cap's height,
// in whole points.
int buttonBezelTop(const QRect &frame, int capHeight);

// The title of a pop-up keeps 14 points free at the right for its arrows.
inline constexpr int popUpArrowRoom = 14;
QRect popUpTitleRect(const QRect &titleRect, const QRect &frame);

enum class ControlSize { Regular, Small, Mini };

// Where a segment sits among n and the images it takes.
enum class SegmentPlace { First, Middle, Last };
SegmentPlace segmentPlace(int segment, int count);

// The span (x and width) a segment's images cover: the segment's own span
// widened so that the caps and separators overlap their neighbours.
struct SegmentSpan {
    int x;
    int width;
    bool operator==(const SegmentSpan &) const = default;
};
SegmentSpan segmentSpan(int segment, int count, int x, int width, ControlSize size);

// The segment's label rectangle within the segment's span and frame.
QRect segmentLabelRect(const SegmentSpan &span, const QRect &frame, ControlSize size);

// The slider knob's rectangle: the standard knob rectangle moved so that a
// knob image of another width is centred on it, and its top at
// (height - 10) / 2 in whole points.
QRect sliderKnobRect(const QRect &standardKnob, int knobImageWidth);

}
