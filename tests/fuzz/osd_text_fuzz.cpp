// Subtitle text as the render thread draws it: the first byte picks the font
// among the installed families (the subtitle font is one of them), the
// second its size; the rest is UTF-16 text in any script (its first 512
// units: a cue's length), laid out and drawn into the cue's image with its
// outline and shadow.
#include "View/ZMovieOSD.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Fonts need the application object; no display is needed for them.
QGuiApplication &application()
{
    static int argc = 1;
    static char name[] = "osd_text_fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    return *app;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    application();
    static const QStringList families = QFontDatabase::families();
    if (families.isEmpty())
        abort();  // the renderer needs at least one font
    ZMovieOSD osd;
    osd.initTextRendering();
    osd.setFontName(families.at(data[0] % families.size()), float(8 + data[1] % 64));
    const QRectF bounds(0, 0, 320, 180);
    osd.setViewBounds(bounds, bounds, 0);
    const QString text(reinterpret_cast<const QChar *>(data + 2), qsizetype(std::min<size_t>((size - 2) / 2, 512)));
    osd.makeTexImageForString(ZAttributedString(text));
    return 0;
}
