// The pictures of the corpus VobSub sets against ffmpeg's decoding of the
// same events, drawn by ffmpeg over a magenta frame.
#include "Subtitle/VobSubCues.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

namespace {

const QString kCorpus = QStringLiteral(ZELVIK_SOURCE_DIR "/../shared/corpus/subtitles/vobsub");

// ffmpeg's frame at the time, the subtitle drawn over magenta; cached.
QImage ffmpegFrame(const QString &base, uint32_t width, uint32_t height, double seconds)
{
    // Time enters the cache name in tenths of a second, the same step as the frame number, so two
    // times that round to one frame share a file.
    const QString name = QStringLiteral("%1/vobsub-%2-%3.png")
                             .arg(TestSupport::fixtureFolder(), QFileInfo(base).fileName())
                             .arg(qRound(seconds * 10));
    if (!QFileInfo::exists(name)) {
        // The background runs at 10 frames a second: 12.34 s becomes frame 123, and the source is
        // made 13 s long so that this frame exists.
        const int frame = qRound(seconds * 10);
        QString output;
        const bool ran = TestSupport::runProgram(
            "ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                       QStringLiteral("color=c=0xff00ff:s=%1x%2:r=10:d=%3").arg(width).arg(height).arg(frame / 10 + 1),
                       "-i", base + ".idx", "-filter_complex",
                       QStringLiteral("[0:v][1:s:0]overlay=eof_action=pass:format=rgb,select=eq(n\\,%1)").arg(frame),
                       "-frames:v", "1", name + ".tmp.png"},
            &output);
        EXPECT_TRUE(ran) << output.toStdString();
        // The picture gets its cached name after ffmpeg has finished. If the test is stopped
        // during the run, no half-written file is found under that name later.
        QFile::rename(name + ".tmp.png", name);
    }
    return QImage(name).convertToFormat(QImage::Format_RGB888);
}

bool isMagenta(QRgb pixel)
{
    // Summing the distances allows for small conversion errors. A grey of level v is 510 - v away,
    // at least 255, so greys are not taken for background.
    return qAbs(qRed(pixel) - 255) + qGreen(pixel) + qAbs(qBlue(pixel) - 255) < 24;
}

QRect visibleRect(const QImage &frame)
{
    // A null rectangle united with another gives the other one, so no special first step is
    // needed; a frame of pure magenta leaves it null.
    QRect rect;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (!isMagenta(frame.pixel(x, y)))
                rect |= QRect(x, y, 1, 1);
        }
    }
    return rect;
}

}

TEST(VobSubImages, CorpusPicturesMatchFfmpeg)
{
    if (!QDir(kCorpus).exists())
        GTEST_SKIP() << "no VobSub corpus at " << kCorpus.toStdString();
    for (const char *name : {"example", "tiny"}) {
        const QString base = kCorpus + "/" + name;
        std::unique_ptr<spudec> decoder;
        auto handle = vsub_open(base.toStdString(), nullptr, 0, &decoder);
        ASSERT_TRUE(handle && decoder) << name;
        std::vector<VobSubCue> cues;
        vobSubDecodeStream(*handle, 0, *decoder, [&](VobSubCue &&cue) { cues.push_back(std::move(cue)); });
        ASSERT_FALSE(cues.empty()) << name;
        for (const VobSubCue &cue : cues) {
            const QImage image = cue.picture->image();
            // 0.3 s into the display, rounding to a tenth cannot land before its start: a cue at
            // 5.04 s is compared at frame 53, which is 5.3 s.
            const QImage frame = ffmpegFrame(base, handle->width, handle->height, cue.beginTime + 0.3);
            ASSERT_FALSE(frame.isNull()) << name;
            const QRect ours(int(cue.x), int(cue.y), image.width(), image.height());
            const QRect theirs = visibleRect(frame);
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(cue.beginTime));
            EXPECT_EQ(ours, theirs);
            int differing = 0;
            int greysCompared = 0;
            for (int y = theirs.top(); y <= theirs.bottom(); ++y) {
                for (int x = theirs.left(); x <= theirs.right(); ++x) {
                    const QRgb pixel = frame.pixel(x, y);
                    // The frame's pixel is moved into our image. The bounds are tested below
                    // because a mismatch of the rectangles does not end the test.
                    const QPoint at(x - ours.left(), y - ours.top());
                    const bool visible = image.rect().contains(at) && qAlpha(image.pixel(at)) == 255;
                    // Counts a pixel when one side shows something and the other does not: visible
                    // here but magenta there, or the reverse.
                    differing += visible == isMagenta(pixel);
                    // Where ffmpeg drew an opaque grey, our grey level is the same.
                    if (visible && qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel)) {
                        EXPECT_NEAR(qRed(image.pixel(at)), qRed(pixel), 6) << x << "," << y;
                        ++greysCompared;
                    }
                }
            }
            EXPECT_EQ(differing, 0);
            // Keeps the grey comparison from passing because hardly a pixel qualified for it.
            EXPECT_GT(greysCompared, 20);
        }
    }
}
