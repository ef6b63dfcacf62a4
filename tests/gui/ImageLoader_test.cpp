#include "Platform/ImageLoader.h"
#include "Platform/RenderedImage.h"
#include "Platform/SvgImage.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const QString kImages = QStringLiteral(":/Images/");

QStringList svgNames()
{
    QStringList names;
    for (const QString &file : QDir(kImages).entryList({QStringLiteral("*.svg")}, QDir::Files))
        names << QFileInfo(file).completeBaseName();
    return names;
}

}

// The images drawn by the build are the program's own drawing of their SVG
// sources, pixel for pixel, text and all, on the display the tests run on.
TEST(ImageLoader, EveryImageDrawnByTheBuildIsItsSvgDrawnNow)
{
    const QStringList names = svgNames();
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        const QImage drawn = renderSvgImage(kImages + name + ".svg");
        const QImage loaded = loadNamedImage(name);
        ASSERT_FALSE(drawn.isNull()) << qPrintable(name);
        EXPECT_EQ(loaded.size(), drawn.size()) << qPrintable(name);
        EXPECT_TRUE(loaded.convertToFormat(drawn.format()) == drawn) << qPrintable(name);
        EXPECT_TRUE(QFileInfo::exists(":/RenderedImages/" + name)) << qPrintable(name);
    }
}

// A size other than the image's own is drawn from the SVG at that size; the
// own size asked for by name gives the build's drawing.
TEST(ImageLoader, OtherSizesAreDrawnFromTheSvgSource)
{
    const QImage own = loadNamedImage(QStringLiteral("volume_on"));
    ASSERT_FALSE(own.isNull());
    const QSize larger = own.size() * 2;
    const QImage scaled = loadNamedImage(QStringLiteral("volume_on.svg"), larger);
    EXPECT_EQ(scaled.size(), larger);
    EXPECT_TRUE(scaled == renderSvgImage(kImages + "volume_on.svg", larger));
    EXPECT_TRUE(loadNamedImage(QStringLiteral("volume_on"), own.size()) == own);
}

// The file of an image drawn at build time gives back its pixels; a file cut
// short, of another tag or of sizes that do not match its length gives none.
TEST(ImageLoader, RenderedImageFilesAreReadOnlyWhenWhole)
{
    QImage image(3, 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(qRgba(10, 20, 30, 200));
    image.setPixel(2, 1, qRgba(0, 0, 0, 0));
    const QByteArray bytes = encodeRenderedImage(image);
    const auto data = [](const QByteArray &file) { return reinterpret_cast<const uchar *>(file.constData()); };
    EXPECT_TRUE(decodeRenderedImage(data(bytes), bytes.size()) == image);

    QByteArray otherTag = bytes;
    otherTag[0] = 'X';
    QByteArray zeroWidth = bytes;
    zeroWidth[4] = zeroWidth[5] = zeroWidth[6] = zeroWidth[7] = 0;
    const QByteArray cases[] = {bytes.left(bytes.size() - 1), bytes + "1234", bytes.left(8), otherTag, zeroWidth,
                                QByteArray()};
    for (const QByteArray &file : cases)
        EXPECT_TRUE(decodeRenderedImage(data(file), file.size()).isNull()) << file.size();
}
