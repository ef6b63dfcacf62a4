#pragma once
// Draws a text for an on-screen-display layer: white lines with a dark
// outline on a transparent image sized to the text, one point a pixel.
// A small stand-in until the on-screen display renderer draws these texts.
#include <QImage>
#include <QString>

QImage osdTextImage(const QString &text, double fontSize, Qt::Alignment alignment);
