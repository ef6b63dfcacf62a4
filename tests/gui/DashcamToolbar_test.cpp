// The dashcam toolbar as the user meets it: the cameras of a card's
// recording, the flips, the colour sliders and their reset, stop, print,
// list and map, the speed unit and the buttons' images and tool tips.
#include "ControllerTestFixture.h"

#include "Dashcam/DashcamText.h"
#include "DashcamToolbar.h"
#include "Interface/HoverButton.h"
#include "Interface/SeekSlider.h"
#include "Interface/SliderScale.h"
#include "Interface/TRSlider.h"
#include "Platform/PicturePrinter.h"
#include "View/MoviePictureControls.h"
#include "View/ZMovieView.h"
#include "XDrivenWindow.h"
#include "support/GeneratedCard.h"
#include "support/ManualTimers.h"
#include "support/MovieFixtures.h"
#include "support/TestSupport.h"
#include "support/XKeys.h"

#include <QAbstractButton>
#include <QFile>
#include <QImage>
#include <QPrinter>

#include <atomic>
#include <cmath>

namespace {

// Two cameras: the front 640x360, the rear 480x272.
const TestSupport::CardFixture toolbarCard("card-toolbar", {"--per-kind", "1", "--seconds", "6"});

QString card()
{
    return toolbarCard.path();
}

// The picture controls of a view, as the movie view will hold them.
class FakePictureControls : public MoviePictureControls {
public:
    float brightness() const override { return values[0]; }
    float contrast() const override { return values[1]; }
    float saturation() const override { return values[2]; }
    void setBrightness(float value) override { values[0] = std::clamp(value, -1.0f, 1.0f); }
    void setContrast(float value) override { values[1] = std::clamp(value, 0.0f, 2.0f); }
    void setSaturation(float value) override { values[2] = std::clamp(value, 0.0f, 2.0f); }
    void turnVideoTopWithValue(bool value) override { transform = value ? "identity" : "top-bottom"; }
    void turnVideoRightWithValue(bool value) override { transform = value ? "identity" : "left-right"; }
    QImage getCurrentImage(bool) override { return image; }

    float values[3] = {0, 1, 1};
    QString transform = "identity";
    QImage image;
};

double psnr(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB888), y = b.convertToFormat(QImage::Format_RGB888);
    if (x.size() != y.size() || x.isNull())
        return 0;
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar *p = x.constScanLine(row), *q = y.constScanLine(row);
        for (int i = 0; i < x.width() * 3; ++i)
            sum += double(p[i] - q[i]) * double(p[i] - q[i]);
    }
    const double mse = sum / (x.width() * x.height() * 3.0);
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

QImage reduced(const QImage &image, const QSize &size)
{
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

class DashcamToolbarTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(card().isEmpty());
        ControllerTest::SetUp();
        controller->setPictureControls(&picture);
    }

    const DashcamToolbar &toolbar() const { return window.dashcamToolbar(); }
    static QString image(const QAbstractButton *button) { return button->property("imageName").toString(); }

    // The card's first recording open, playing past the first 0.3 s (the
    // camera buttons are enabled then), then paused.
    void openRecording()
    {
        ASSERT_TRUE(controller->application(QStringList{card()}));
        ASSERT_TRUE(waitFor([&] { return controller->displayPlaylist().count() == 3; }));
        ASSERT_TRUE(controller->openCurrentPlaylistItem());
        ASSERT_TRUE(waitFor([&] { return toolbar().mBtn2Ch->isEnabled(); }));
        ASSERT_TRUE(pauseAndWait());
    }

    bool trackEnabled(int index) const { return controller->movie()->videoTracks()[size_t(index)]->isEnabled(); }

    FakePictureControls picture;
};

}

TEST_F(DashcamToolbarTest, TheRearButtonShowsTheRearCameraOnceAndANewRecordingTheFront)
{
    openRecording();
    controller->gotoTime(2);
    ASSERT_TRUE(waitForTimeNear(2));
    toolbar().mBtn2Ch->click();
    EXPECT_EQ(image(toolbar().mBtn1Ch), "1ch_off");
    EXPECT_EQ(image(toolbar().mBtn2Ch), "2ch_on");
    ASSERT_TRUE(waitFor([&] { return trackEnabled(1) && !trackEnabled(0); }));
    EXPECT_EQ(controller->movie()->getSelectVideoTrack(), 1);

    // The view shows the rear stream at the movie's time: the picture as
    // ffmpeg decodes the second video stream there. Both are compared at a
    // quarter of the stream's size, so that the view's and ffmpeg's
    // different scaling of sharp edges does not count.
    const QString recording = openedPath();
    QTemporaryDir folder;
    const QSize compared(120, 68);
    double best = 0;
    float time = -1;
    QImage expected;
    ASSERT_TRUE(waitFor([&] {
        if (currentTime() != time) {
            time = currentTime();
            const QString png = folder.path() + "/rear.png";
            if (!TestSupport::runProgram("ffmpeg", {"-v", "error", "-ss", QString::number(time, 'f', 3), "-i", recording,
                                                    "-map", "0:v:1", "-frames:v", "1", "-y", png}))
                return false;
            expected = reduced(QImage(png), compared);
        }
        best = psnr(reduced(window.movieView()->grabFramebuffer(), compared), expected);
        return best >= 25;
    }, 20000)) << "PSNR " << best << " dB at " << time << " s";

    // A second click changes nothing.
    const float at = currentTime();
    toolbar().mBtn2Ch->click();
    settle();
    EXPECT_TRUE(trackEnabled(1));
    EXPECT_FALSE(trackEnabled(0));
    EXPECT_FLOAT_EQ(currentTime(), at);

    // The next recording opens on its front camera.
    controller->openNextPlaylistItem();
    ASSERT_TRUE(waitFor([&] { return controller->movie() && openedPath() != recording; }));
    EXPECT_TRUE(controller->getmIs1ChMode());
    EXPECT_EQ(image(toolbar().mBtn1Ch), "1ch_on");
    EXPECT_TRUE(trackEnabled(0));
}

TEST_F(DashcamToolbarTest, TheRearButtonLeavesAMovieOfOneCameraAsItIs)
{
    setDisplayPlaylist({clip("onecamera", 4)});
    ASSERT_TRUE(controller->openCurrentPlaylistItem());
    ASSERT_TRUE(waitFor([&] { return toolbar().mBtn2Ch->isEnabled(); }));
    ASSERT_EQ(controller->movie()->videoTracks().size(), 1u);
    toolbar().mBtn2Ch->click();
    controller->setVideoTrackAtIndex(1, true);
    settle();
    EXPECT_TRUE(controller->getmIs1ChMode());
    EXPECT_EQ(image(toolbar().mBtn2Ch), "2ch_off");
    EXPECT_TRUE(trackEnabled(0));
    EXPECT_EQ(controller->movie()->getSelectVideoTrack(), 0);
}

TEST_F(DashcamToolbarTest, WithoutAMovieTheCameraAndPrintButtonsWarnAndTheFlipsDoNothing)
{
    controller->touchBtn2ch();
    controller->touchBtnPrint(0);
    ASSERT_TRUE(waitFor([&] { return alerts.size() == 2; }));
    const QString noMovie = dashcamText("msg_no_file_is_currently_played") + "|";
    EXPECT_EQ(alerts, QStringList({noMovie, noMovie}));
    EXPECT_TRUE(controller->getmIs1ChMode());
    toolbar().mBtnVertical->click();
    controller->touchBtnTopBottomTurn();
    EXPECT_FALSE(controller->getmIsRightLeftTurn());
    EXPECT_FALSE(controller->getmIsTopBottomTurn());
    EXPECT_EQ(picture.transform, "identity");
}

TEST_F(DashcamToolbarTest, OnlyOneMirroringAppliesAndASecondClickRestoresThePicture)
{
    openRecording();
    toolbar().mBtnHorizontal->click();
    EXPECT_EQ(picture.transform, "top-bottom");
    EXPECT_EQ(image(toolbar().mBtnHorizontal), "hor_btn_on");
    toolbar().mBtnVertical->click();
    EXPECT_EQ(picture.transform, "left-right");
    EXPECT_TRUE(controller->getmIsRightLeftTurn());
    EXPECT_FALSE(controller->getmIsTopBottomTurn());
    EXPECT_EQ(image(toolbar().mBtnVertical), "ver_btn_on");
    EXPECT_EQ(image(toolbar().mBtnHorizontal), "hor_btn_off");
    toolbar().mBtnVertical->click();
    EXPECT_EQ(picture.transform, "identity");
    EXPECT_EQ(image(toolbar().mBtnVertical), "ver_btn_off");
}

TEST_F(DashcamToolbarTest, TheColourSlidersDriveThePictureAndTheResetSendsThreeMessagesInOrder)
{
    setSliderValue(toolbar().mSldBrightness, 0.37, kColorSliderScale);
    EXPECT_FLOAT_EQ(picture.values[0], 0.35f);
    EXPECT_EQ(messages.last(), "Brightness 0.35");
    setSliderValue(toolbar().mSldChroma, 1.5, kColorSliderScale);
    messages.clear();
    toolbar().mBtnColorReset->click();
    EXPECT_EQ(messages, QStringList({"Brightness 0.00", "Contrast 1.00", "Saturation 1.00"}));
    EXPECT_FLOAT_EQ(picture.values[0], 0);
    EXPECT_FLOAT_EQ(picture.values[2], 1);
    EXPECT_EQ(toolbar().mSldChroma->value(), 100);
    EXPECT_DOUBLE_EQ(controller->currentChroma(), 1);
}

TEST_F(DashcamToolbarTest, StopClosesTheMovieAndResetsTheGpsItems)
{
    openRecording();
    ASSERT_TRUE(waitFor([&] { return controller->dashcamSession().gpsState().mCurrGPSSignal == "A"; }));
    toolbar().mBtnStop->click();
    EXPECT_EQ(controller->movie(), nullptr);
    EXPECT_EQ(controller->dashcamSession().gpsState().mCurrGPSSignal, "V");
    EXPECT_EQ(controller->dashcamSession().gpsState().mCurrVelocity, "-99");
    // The flags stay.
    EXPECT_TRUE(controller->getmIs1ChMode());
}

TEST_F(DashcamToolbarTest, PrintPutsTheCurrentPictureOnAPage)
{
    openRecording();
    picture.image = QImage(640, 360, QImage::Format_RGB32);
    picture.image.fill(Qt::red);
    QTemporaryDir folder;
    const QString pdf = folder.path() + "/print.pdf";
    ASSERT_NE(controller->sharedPrinter(), nullptr);
    controller->sharedPrinter()->printer().setOutputFormat(QPrinter::PdfFormat);
    controller->sharedPrinter()->printer().setOutputFileName(pdf);
    toolbar().mBtnPrint->click();
    const QByteArray bytes = TestSupport::readFileBytes(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_TRUE(bytes.contains("/Image"));
}

TEST_F(DashcamToolbarTest, PrintWithoutAPrinterTellsWhy)
{
    openRecording();
    picture.image = QImage(64, 36, QImage::Format_RGB32);
    picture.image.fill(Qt::red);
    ASSERT_NE(controller->sharedPrinter(), nullptr);
    // No such printer; where none is set up at all, the printer is a PDF
    // writer given no file.
    QPrinter &printer = controller->sharedPrinter()->printer();
    printer.setOutputFileName(QString());
    printer.setPrinterName(QStringLiteral("zelvik-no-such-printer"));
    toolbar().mBtnPrint->click();
    ASSERT_TRUE(waitFor([&] { return alerts.size() == 1; }));
    EXPECT_EQ(alerts.last(), "The picture could not be printed.|No printer is set up.");

    // A printer that does not start: a file in no folder.
    QTemporaryDir folder;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.path() + "/none/print.pdf");
    toolbar().mBtnPrint->click();
    ASSERT_TRUE(waitFor([&] { return alerts.size() == 2; }));
    EXPECT_EQ(alerts.last(), "The picture could not be printed.|The printer did not start.");
}

TEST_F(DashcamToolbarTest, ListMapAndSpeedUnitShowTheirStateAtOnce)
{
    ASSERT_TRUE(controller->application(QStringList{card()}));
    EXPECT_TRUE(window.dashcamArea()->recordingTable()->isVisibleTo(&window));
    toolbar().mBtnMap->click();
    EXPECT_TRUE(controller->dashcamSession().isMapMode());
    EXPECT_EQ(image(toolbar().mBtnMap), "map_on");
    EXPECT_EQ(image(toolbar().mBtnFileList), "file_off");
    EXPECT_FALSE(window.dashcamArea()->recordingTable()->isVisibleTo(&window));
    toolbar().mBtnFileList->click();
    EXPECT_EQ(image(toolbar().mBtnMap), "map_off");
    EXPECT_TRUE(window.dashcamArea()->recordingTable()->isVisibleTo(&window));
    toolbar().mBtnVelocity->click();
    EXPECT_FALSE(controller->dashcamSession().isKmMode());
    EXPECT_EQ(image(toolbar().mBtnVelocity), "mi_h");
    // The file-open button names the card's folder.
    EXPECT_EQ(toolbar().mBtnFileOpen->text(), card());
    EXPECT_EQ(toolbar().mBtnSetup->toolTip(), dashcamText("cam_conf"));
    EXPECT_EQ(toolbar().mBtnVertical->toolTip(), dashcamText("horizontal"));
    EXPECT_FALSE(toolbar().mBtnZoom->isVisibleTo(&window));
}

namespace {

// A recording of two cameras whose rear stream has a codec tag no decoder
// takes: only the front camera opens.
QString brokenRearRecording()
{
    const QStringList camera{"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=6"};
    return TestSupport::ffmpegFixture("inf0_brokenrear_083000_0001_key.avi",
                                      camera + camera + QStringList{"-map", "0", "-map", "1", "-c:v", "mpeg4", "-g",
                                                                    "1", "-tag:v:1", "ZZZZ", "-strict", "-2"});
}

// The toolbar clicked through the X server, which needs the display's
// pointer and focus.
class DashcamToolbarClicks : public DashcamToolbarTest {};

}

TEST_F(DashcamToolbarClicks, ACameraWhoseStreamDidNotOpenIsNotShown)
{
    const QString recording = brokenRearRecording();
    ASSERT_FALSE(recording.isEmpty());
    setDisplayPlaylist({recording});
    ASSERT_TRUE(controller->openCurrentPlaylistItem());
    ASSERT_EQ(controller->movie()->videoTracks().size(), 2u);
    // The camera buttons come on once play passes 0.3 s; the rear one stays off.
    ASSERT_TRUE(waitFor([&] { return toolbar().mBtn1Ch->isEnabled(); }));
    EXPECT_FALSE(toolbar().mBtn2Ch->isEnabled());
    const QAbstractButton &rear = *toolbar().mBtn2Ch;
    EXPECT_TRUE(TestSupport::clickXPointer(QString::number(window.winId()), rear.mapTo(&window, rear.rect().center())));
    // The viewer-settings panel asks for the rear camera as well.
    controller->touchBtn2ch();
    EXPECT_EQ(messages.last(), "The rear camera cannot be shown");
    EXPECT_EQ(image(toolbar().mBtn1Ch), "1ch_on");
    // Well past the half second a switch waits, the front camera plays on.
    const float at = currentTime();
    ASSERT_TRUE(waitForTime(at + 1));
    ASSERT_TRUE(controller->movie());
    EXPECT_TRUE(trackEnabled(0));
    EXPECT_EQ(controller->movie()->getSelectVideoTrack(), 0);
}

namespace {

// The toolbar and the seek bar clicked through the X server, with the half
// second of the camera switch driven by hand, so that the switch falls due
// exactly while the next recording opens.
class CameraSwitchClicks : public DashcamToolbarTest {
protected:
    // Clicks the point of the widget of the main window as the pointer does.
    void click(const QWidget &widget, const QPoint &point)
    {
        ASSERT_TRUE(TestSupport::clickXPointer(windowId, widget.mapTo(&window, point)));
        settle();
    }

    // Made before the controller, whose switch timer is then one of these.
    TestSupport::ManualTimers timers;
    QString windowId;
};

}

TEST_F(CameraSwitchClicks, ASwitchDueWhileTheNextRecordingOpensLeavesItToPlay)
{
    windowId = TestSupport::showForXdotool(window);
    openRecording();
    const QString next = controller->displayPlaylist().itemAtIndex(1)->movieURL().toLocalFile();
    SeekSlider &bar = *window.seekSlider();
    ASSERT_TRUE(waitFor([&] { return bar.indexedDuration() >= 5.5f; }));
    // A click on the bar goes to its whole second: 5 s of the 6.
    click(bar, QPoint(int(bar.positionOfTime(5.5f)), bar.height() / 2));
    ASSERT_TRUE(waitForTimeNear(5));
    const QAbstractButton &rear = *toolbar().mBtn2Ch;
    click(rear, rear.rect().center());
    // The click reaches the window when the loaded X server hands it over.
    ASSERT_TRUE(waitFor([&] { return image(toolbar().mBtn2Ch) == "2ch_on"; })) << image(toolbar().mBtn2Ch).toStdString();

    // Played on, the recording ends and the next one opens; the switch's
    // half second passes while it opens.
    std::atomic<bool> armed{true};
    setLogSink([&](const QString &line) {
        if (line == QLatin1String("99-1. Movie open..") && armed.exchange(false))
            QMetaObject::invokeMethod(qApp, [&] { timers.advance(0.5); }, Qt::QueuedConnection);
        if (line.startsWith(QLatin1String("setAttributedMessage: ")))
            messages << line.mid(22);
    });
    const QAbstractButton &play = *window.button(QStringLiteral("mBtnPlay"));
    click(play, play.rect().center());
    ASSERT_TRUE(waitFor([&] { return openedPath() == next && controller->movie()->rate() != 0 && currentTime() > 0.5f; },
                        20000))
        << "playing: " << openedPath().toStdString() << "; messages: " << messages.join(" | ").toStdString();
    EXPECT_FALSE(armed);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(" | ").toStdString();
    // A new recording starts with the front camera.
    EXPECT_TRUE(trackEnabled(0));
    EXPECT_EQ(image(toolbar().mBtn1Ch), "1ch_on");
}
