#pragma once
// What the render thread of the shown subtitle track draws its cues with: a
// styled text or a sub-picture made into the finished image shown over the
// movie. The movie view's on-screen display renderer is one; the render
// thread calls it while the main thread may change its style.
#include "Shared/ZAttributedString.h"

#include <QImage>

class SubtitleRenderer {
public:
    virtual ~SubtitleRenderer() = default;

    // Null for no text, an empty text or no picture.
    virtual QImage makeTexImageForString(const ZAttributedString &string) = 0;
    virtual QImage makeTexImageForImage(const QImage &image) = 0;
};
