#pragma once
// The on-screen-display renderer: turns a styled text or a picture into a
// finished image for display over the movie (outlined text with a repeated
// soft shadow and line spacing, or a picture scaled to the movie). Every
// size of the style is given for a picture 640 points wide and scaled at
// rendering by s = autoSizeWidth / 640. The subtitle renderer is shared with
// the shown track's render thread: style setters and the two rendering
// operations meet under one recursive lock, so a cue is never drawn with
// half a style. Images are drawn one pixel a point.
#include "Shared/ZAttributedString.h"
#include "Subtitle/SubtitleRenderer.h"
#include "View/ShadowPasses.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

// How many times the shadowed drawing is made: the darkness with a blurred
// shadow (none below 1), once with a sharp one.
int osdShadowPasses(double blurRadius, int darkness);

class ZMovieOSD : public SubtitleRenderer {
public:
    // Pending updates of the update mask.
    enum UpdateMask : uint32_t {
        ShadowUpdate = 0x1,
        FontUpdate = 0x2,
        ContentUpdate = 0x4,
        AttributesUpdate = 0x8,
        PlacementUpdate = 0x10,
    };

    ZMovieOSD();
    ZMovieOSD(const ZMovieOSD &) = delete;
    ZMovieOSD &operator=(const ZMovieOSD &) = delete;

    // White text with a black outline of 10 % of the font size, centred
    // lines broken at words, no extra line spacing.
    void initTextRendering();

    // Style setters: false without change when the value equals the stored
    // one; otherwise the value is stored with its mask bits.
    bool setShadowColor(const QColor &color);
    bool setShadowBlur(float blur);
    bool setShadowOffset(float offset);
    bool setShadowDarkness(int darkness);
    bool setFontName(const QString &name, float size);
    bool setTextAlignment(Qt::Alignment alignment);
    bool setTextColor(const QColor &color);
    bool setStrokeColor(const QColor &color);
    // Stored negated (stroke and fill), in percent of the font size.
    bool setStrokeWidth(float width);
    bool setLineSpacing(float spacing);
    bool setHPosition(int position);
    bool setVPosition(int position);
    // Percent of the movie width or height, stored as fractions.
    bool setHMargin(float percent);
    bool setVMargin(float percent);
    void setSubtitleSync(float seconds) { _subtitleSync = seconds; }
    // Takes every style and placement value of the other renderer (under
    // its lock, briefly), with the mask bits of those that changed; the
    // content stays.
    void copyStyle(const ZMovieOSD &source);

    QColor shadowColor() const;
    float shadowBlur() const;
    float shadowOffset() const;
    int shadowDarkness() const;
    QString fontName() const;
    float fontSize() const;
    Qt::Alignment textAlignment() const;
    QColor textColor() const;
    QColor strokeColor() const;
    // The stored attribute value: -w after setStrokeWidth(w).
    float strokeWidth() const;
    float lineSpacing() const;
    int hPosition() const;
    int vPosition() const;
    int vPositionPrefs() const;
    float hMargin() const;
    float vMargin() const;
    float subtitleSync() const { return _subtitleSync; }

    // Adapts the vertical code to a letter box shown or not: a code chosen
    // as 4 (letter box) moves between 4 and 3, one chosen as 0 (top of the
    // view) between 0 and 1; others stay.
    void updateVPosition(bool hasLetterBox);

    // The view's bounds and the picture's rectangle; the style is scaled to
    // the larger of the rectangle's width and autoSizeWidth. False when
    // nothing changed.
    bool setViewBounds(const QRectF &viewBounds, const QRectF &movieRect, float autoSizeWidth);
    QRectF viewBounds() const;
    QRectF movieRect() const;
    float autoSizeWidth() const;

    // Content: false when equal to the current one.
    bool setString(const std::optional<ZAttributedString> &string);
    bool setImage(const QImage &image);
    void setImageBaseWidth(float width);
    float imageBaseWidth() const;
    void clearContent();
    bool hasContent() const;

    // The finished image; setTexImage is false when it is the current one.
    QImage texImage() const;
    bool setTexImage(const QImage &image);
    // Renders the content when it changed since the last finished image.
    void drawOnScreen();

    // Render and return a new image without storing it; null for no text,
    // an empty text or no picture.
    QImage makeTexImageForString(const ZAttributedString &string) override;
    QImage makeTexImageForImage(const QImage &image) override;

    // The height of one subtitle line and the line spacing for a picture of
    // that width.
    float adjustedLineHeight(float width) const;
    float adjustedLineSpacing(float width) const;

    uint32_t updateMask() const;

private:
    float scale() const { return _autoSizeWidth / 640.0f; }
    void updateShadowIfNeeded();
    void updateFontIfNeeded();
    QImage renderString(const ZAttributedString &text);
    QImage renderImage(const QImage &image);
    QSizeF pictureSize(const QSize &imageSize) const;

    // The style lock, shared with the render thread; the finished image has
    // a lock of its own, so that handing it over never waits for a cue
    // being drawn.
    mutable std::recursive_mutex _lock;
    mutable std::mutex _texLock;
    // The shadow in image pixels, as the shadow update made it.
    ShadowPasses _shadow;
    QColor _shadowColor{0, 0, 0, 255};
    float _shadowBlur = 1.0f;
    float _shadowOffset = 0.0f;
    int _shadowDarkness = 1;
    std::optional<QFont> _font;
    QString _fontName;
    float _fontSize = 0;
    QColor _textColor;
    QColor _strokeColor;
    float _strokeWidth = 0;
    float _strokeWidth2 = 0;
    ZParagraphStyle _paragraphStyle;
    float _lineSpacing = 0;
    int _hPosition = 1;
    int _vPosition = 2;
    int _vPositionPrefs = 2;
    float _hMargin = 0;
    float _vMargin = 0;
    std::atomic<float> _subtitleSync{0};
    QRectF _viewBounds;
    QRectF _movieRect;
    float _autoSizeWidth = 0;
    std::atomic<uint32_t> _updateMask{0};
    QImage _texImage;
    std::optional<ZAttributedString> _string;
    QImage _image;
    float _imageBaseWidth = 0;
};
