// The print module (libzelvik_print.so): a high-resolution QPrinter.
#include "Platform/PicturePrinter.h"

#include <QPainter>
#include <QPrinter>

namespace {

// The image scaled to fill the page while keeping its proportions, centred.
QRectF fittedOnPage(const QSizeF &image, const QRectF &page)
{
    const QSizeF fitted = image.scaled(page.size(), Qt::KeepAspectRatio);
    return QRectF(page.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
}

class PagePicturePrinter : public PicturePrinter {
public:
    std::optional<Failure> print(const QImage &image) override
    {
        // Without a printer set up the printer writes a PDF file, and
        // none was named.
        if (_printer.outputFormat() == QPrinter::NativeFormat ? !_printer.isValid()
                                                              : _printer.outputFileName().isEmpty())
            return Failure::NoPrinter;
        QPainter painter;
        if (!painter.begin(&_printer))
            return Failure::PrinterDidNotStart;
        const QRectF page = _printer.pageLayout().paintRectPixels(_printer.resolution());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(fittedOnPage(image.size(), page.translated(-page.topLeft())), image);
        painter.end();
        return std::nullopt;
    }

    QPrinter &printer() override { return _printer; }

private:
    QPrinter _printer{QPrinter::HighResolution};
};

}

PicturePrinter *zelvik_make_picture_printer()
{
    return new PagePicturePrinter;
}
