/*
 * Each job draws into an image shared by its two steps: the thread takes the style afresh and
 * renders, then the second step hands the image over.
 */
#include "View/OSDTextWorker.h"

OSDTextWorker::OSDTextWorker(std::shared_ptr<const ZMovieOSD> style) : _style(std::move(style))
{
    _renderer.initTextRendering();
}

void OSDTextWorker::render(const ZAttributedString &text, std::function<void(const QImage &)> rendered)
{
    auto image = std::make_shared<QImage>();
    _thread.start(
        [this, text, image] {
            _renderer.copyStyle(*_style);
            *image = _renderer.makeTexImageForString(text);
        },
        [image, rendered = std::move(rendered)] { rendered(*image); });
}
