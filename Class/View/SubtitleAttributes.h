#pragma once
// The subtitle style as the movie view reads and writes it: only the fields
// whose mask bit is set are read (set) or filled (get). Sizes are for a
// picture 640 points wide; margins in percent of the movie's size.
#include <QColor>
#include <QString>

#include <cstdint>

struct SubtitleAttributes {
    enum Mask : uint32_t {
        FontMask = 0x1,  // fontName and fontSize
        TextColorMask = 0x2,
        StrokeColorMask = 0x4,
        StrokeWidthMask = 0x8,
        ShadowColorMask = 0x10,
        ShadowBlurMask = 0x20,
        ShadowOffsetMask = 0x40,
        ShadowDarknessMask = 0x80,
        LineSpacingMask = 0x100,
        HPositionMask = 0x200,
        VPositionMask = 0x400,
        HMarginMask = 0x800,
        VMarginMask = 0x1000,
        SyncMask = 0x2000,
        // What the start-up applies from the settings: all but the
        // horizontal position and the sync.
        SettingsMask = 0x1DFF,
    };

    uint32_t mask = 0;
    QString fontName;
    float fontSize = 0;
    QColor textColor;
    QColor strokeColor;
    float strokeWidth = 0;  // percent of the font size
    QColor shadowColor;
    float shadowBlur = 0;
    float shadowOffset = 0;
    int32_t shadowDarkness = 1;
    float lineSpacing = 0;
    int32_t hPosition = 1;
    // 0 top of view, 1 top of picture, 2 middle, 3 bottom of picture,
    // 4 letter box.
    int32_t vPosition = 4;
    float hMargin = 0;
    float vMargin = 0;
    float subtitleSync = 0;  // seconds added to the movie time
};
