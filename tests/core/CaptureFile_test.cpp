/*
 * Checks how a captured picture is encoded, named and sized, and what a drag on the view does.
 * Encoded data is judged twice, by the external `file` program, which must be installed, and by
 * decoding it again with Qt. The naming tests work on temporary folders, because the number chosen
 * depends on the files already there.
 */
#include "View/CaptureFile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace CaptureFile;

namespace {

// What `file` says of the file.
QString fileTypeOf(const QString &path)
{
    QProcess file;
    file.start("file", {"-b", path});
    // The wait lets the program finish before its output is read. EXPECT is used because a gtest
    // ASSERT cannot return from a function that has a value to return.
    EXPECT_TRUE(file.waitForFinished(30000));
    return QString::fromUtf8(file.readAllStandardOutput()).trimmed();
}

QImage redAndBlue(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBX8888);
    image.fill(Qt::blue);
    // The temporary painter is destroyed at the end of this statement, so painting has ended
    // before the image is returned. For a width of 746, columns 0 to 372 turn red.
    QPainter(&image).fillRect(0, 0, width / 2, height, Qt::red);
    return image;
}

}

TEST(CaptureFile, ExtensionsOfTheFormatCodes)
{
    // Codes outside 0 to 4, here 7 and -1, fall back to TIFF.
    const std::pair<int, const char *> cases[] = {{0, "tiff"}, {1, "jpeg"}, {2, "png"}, {3, "bmp"},
                                                  {4, "gif"},  {7, "tiff"}, {-1, "tiff"}};
    for (const auto &[code, extension] : cases)
        EXPECT_EQ(fileExtensionForCaptureFormat(code), extension) << code;
}

TEST(CaptureFile, EachFormatIsWrittenAtTheCapturesSize)
{
    QTemporaryDir folder;
    const QImage image = redAndBlue(746, 420);
    struct Case { int code; QStringList seen; } cases[] = {
        {0, {"TIFF image data", "width=746", "height=420"}},
        {1, {"JPEG image data", "746x420"}},
        {2, {"PNG image data", "746 x 420"}},
        {3, {"PC bitmap", "746 x 420"}},
        {4, {"GIF image data", "746 x 420"}},
        {7, {"TIFF image data", "width=746"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const std::optional<QByteArray> data = dataWithImage(image, c.code);
        ASSERT_TRUE(data);
        // The name has no extension, so the type has to be recognised from the contents.
        const QString path = folder.filePath("capture " + QString::number(c.code));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(*data);
        // Closing writes out buffered data before another process opens the file.
        file.close();
        const QString type = fileTypeOf(path);
        for (const QString &seen : c.seen)
            EXPECT_TRUE(type.contains(seen)) << qPrintable(type);
        // Read back, the left half is red and the right half blue.
        const QImage read = QImage::fromData(*data);
        ASSERT_EQ(read.size(), image.size());
        // Both points lie far from the colour edge at x = 373, and the limits below are loose,
        // since JPEG does not keep exact colours.
        const QColor left = read.pixelColor(100, 200), right = read.pixelColor(600, 200);
        EXPECT_GT(left.red(), 200);
        EXPECT_LT(left.blue(), 60);
        EXPECT_GT(right.blue(), 200);
        EXPECT_LT(right.red(), 60);
    }
}

TEST(CaptureFile, NoImageGivesNoData)
{
    for (int code = 0; code <= 4; ++code)
        EXPECT_FALSE(dataWithImage(QImage(), code)) << code;
}

TEST(CaptureFile, TheFirstFreeNumberNamesTheCapture)
{
    QTemporaryDir folder;
    const QString dir = folder.path();
    EXPECT_EQ(capturePathAtDirectory(dir, "Clip", "png"), dir + "/Clip 1.png");
    // For png the numbers 1, 2 and 4 are taken, so 3 is the first gap; "Clip 3.jpeg" does not
    // block it, and jpeg itself still starts at 1.
    for (const char *name : {"Clip 1.png", "Clip 2.png", "Clip 4.png", "Clip 3.jpeg"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(capturePathAtDirectory(dir, "Clip", "png"), dir + "/Clip 3.png");
    EXPECT_EQ(capturePathAtDirectory(dir, "Clip", "jpeg"), dir + "/Clip 1.jpeg");
    // "/Desktop" is 8 characters long. Only this prefix is compared, since the number after it
    // depends on what the real desktop folder holds.
    EXPECT_EQ(capturePathAtDirectory("~/Desktop", "Clip", "png").left(QDir::homePath().size() + 8),
              QDir::homePath() + "/Desktop");
}

TEST(CaptureFile, AMovieNameHoldingFormatMarksIsKeptAsItIs)
{
    // Names like "%1" or "%L1" would be replaced if the name passed through QString::arg as part
    // of the format.
    QTemporaryDir folder;
    const QString dir = folder.path();
    // A name beginning with ":" stays in the folder, not in Qt's resources.
    for (const char *name : {"a%1b%2c%3d", "x%L1y", "100%%", "%1%2%3%4", ":clip"})
        EXPECT_EQ(capturePathAtDirectory(dir, name, "png"), dir + "/" + name + " 1.png") << name;
}

TEST(CaptureFile, ThumbnailsHaveALongerSideOf192)
{
    // The longer side sets the scale for both: 300 x 500 is scaled by 192 / 500 = 0.384, which
    // gives 115.2 x 192.
    struct Case { QSizeF size, expected; } cases[] = {
        {{300, 500}, {115.2, 192}},
        {{640, 360}, {192, 108}},
        {{400, 400}, {192, 192}},
    };
    for (const Case &c : cases) {
        const QSizeF size = thumbnailSizeForImageSize(c.size);
        EXPECT_NEAR(size.width(), c.expected.width(), 1e-9);
        EXPECT_NEAR(size.height(), c.expected.height(), 1e-9);
    }
}

TEST(CaptureFile, ModifiersChooseWhatADragDoes)
{
    // Control wins over Alt, and either one overrides the setting. Shift changes nothing, so
    // setting 1 still moves the window.
    struct Case { Qt::KeyboardModifiers modifiers; int setting, expected; } cases[] = {
        {Qt::NoModifier, 2, DragOutCapture},
        {Qt::NoModifier, 0, DragNothing},
        {Qt::ControlModifier, 2, DragMovesWindow},           // the window moves instead of a capture
        {Qt::AltModifier, 0, DragOutCapture},
        {Qt::ControlModifier | Qt::AltModifier, 0, DragMovesWindow},
        {Qt::ShiftModifier, 1, DragMovesWindow},
    };
    for (const Case &c : cases)
        EXPECT_EQ(viewDragActionWithModifierFlags(c.modifiers, c.setting), c.expected);
}
