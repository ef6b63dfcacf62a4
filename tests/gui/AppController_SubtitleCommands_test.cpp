// The subtitle commands of the controller and the subtitles and messages
// the movie view shows over a playing recording.
#include "ControllerTestFixture.h"

#include "Dashcam/ControlPanel.h"
#include "Platform/NotificationCenter.h"
#include "View/ZMovieOSD.h"
#include "View/ZMovieOSDLayer.h"
#include "View/ZMovieView.h"
#include "View/ZMovieViewLayer.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>

#include <thread>

namespace {

// One cue, shown from 2 s to 6 s. The tests seek by it: 3 s and 4 s fall inside the cue, 8 s falls
// after it but still within the 20 second clip.
const QString subRipText = "1\n00:00:02,000 --> 00:00:06,000\nWHITE TEXT\n\n";

// A black recording, so that white pixels can only be subtitle text.
QString blackClip()
{
    // With -g 1 each frame is a key frame, so a seek can land on the wanted picture without
    // decoding from an earlier one.
    return TestSupport::ffmpegFixture(QStringLiteral("inf0_black_083000_0001_key.avi"),
                                      {"-f", "lavfi", "-i", "color=black:size=320x180:rate=25:duration=20", "-c:v",
                                       "mpeg4", "-q:v", "5", "-g", "1"});
}

// White pixels of the rows from the fraction of the height down: subtitle
// text in the lower half.
int whitePixelsInLowerHalf(const QImage &image, double fromRow = 0.5)
{
    // A pixel counts only when all three channels exceed 230, which leaves out the darker pixels
    // at the smoothed edges of the letters. For an image 400 rows high, 0.5 starts at row 200 and
    // 0.75 at row 300.
    int count = 0;
    for (int y = int(image.height() * fromRow); y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            count += qRed(p) > 230 && qGreen(p) > 230 && qBlue(p) > 230;
        }
    return count;
}

}

// Adds to the controller fixture a movie with subtitle files beside it and short ways to the
// view's layers. The ffmpeg command must be there for the tests that open a movie.
class SubtitleCommandsTest : public ControllerTest {
protected:
    // The black clip in a folder with a SubRip file per name beside it,
    // written by ffmpeg before the movie opens.
    void openWithSubRip(const QStringList &names)
    {
        const QString movie = folder.filePath("inf0_black_083000_0001_key.avi");
        // QFile::copy refuses to overwrite, so a test can call this helper only once in its
        // folder.
        ASSERT_TRUE(QFile::copy(blackClip(), movie));
        const QString source = folder.filePath("source.txt");
        TestSupport::writeFileBytes(source, subRipText.toUtf8());
        // The source ends in .txt, so -f srt has to name its format. Each file written gets the
        // same single cue; only the names differ.
        for (const QString &name : names)
            ASSERT_TRUE(TestSupport::runProgram(
                "ffmpeg", {"-v", "error", "-y", "-f", "srt", "-i", source, "-c:s", "srt", folder.filePath(name)}));
        setDisplayPlaylist({movie});
        ASSERT_TRUE(controller->openCurrentPlaylistItem());
    }
    ZMovieView &view() { return *window.movieView(); }
    ZMovieOSDLayer &messageLayer() { return *view().rootLayer()->message(); }
    // The message layer's image in the renderer's format (its texture keeps
    // it in the one OpenGL takes).
    QImage shownMessage() { return messageLayer().contents().convertToFormat(QImage::Format_ARGB32_Premultiplied); }
    QImage grab() { return view().grabFramebuffer(); }

    QTemporaryDir folder;
};

TEST_F(SubtitleCommandsTest, CommandTable)
{
    // The font name is taken from the view as it is, so that only the size changes.
    SubtitleAttributes size;
    size.mask = SubtitleAttributes::FontMask;
    size.fontName = view().subtitleOSD().fontName();
    size.fontSize = 50;
    view().setSubtitleAttributes(size);
    // A step up at 50 and a step down at 1 leave the size where it is, and the message still
    // reports it. An argument of 0 goes back to 24.
    controller->changeSubtitleFontSize(1);
    EXPECT_FLOAT_EQ(view().subtitleOSD().fontSize(), 50);
    EXPECT_TRUE(messages.last().endsWith("\n50.0")) << messages.last().toStdString();
    size.fontSize = 1;
    view().setSubtitleAttributes(size);
    controller->changeSubtitleFontSize(-1);
    EXPECT_FLOAT_EQ(view().subtitleOSD().fontSize(), 1);
    controller->changeSubtitleFontSize(0);
    EXPECT_FLOAT_EQ(view().subtitleOSD().fontSize(), 24);

    // Steps add up: from 0, two of half a second give -1.0. An argument of 0 clears the shift.
    controller->changeSubtitleSync(-1);
    controller->changeSubtitleSync(-1);
    EXPECT_FLOAT_EQ(view().subtitleOSD().subtitleSync(), -1.0f);
    EXPECT_TRUE(messages.last().endsWith("\n-1.0 sec.")) << messages.last().toStdString();
    controller->changeSubtitleSync(0);
    EXPECT_FLOAT_EQ(view().subtitleOSD().subtitleSync(), 0);

    controller->changeSubtitleVMargin(1);
    EXPECT_FLOAT_EQ(view().subtitleOSD().vMargin(), 2);
    // Values out of range are brought to the nearest limit: a margin of 30 becomes 10, a line
    // spacing of -3 becomes 0.
    controller->setSubtitleVMargin(30);
    EXPECT_FLOAT_EQ(view().subtitleOSD().vMargin(), 10);
    controller->setSubtitleLineSpacing(-3);
    EXPECT_FLOAT_EQ(view().subtitleOSD().lineSpacing(), 0);

    controller->setLetterBoxHeight(7);
    EXPECT_EQ(messages.last(), "Letter Box Height : Auto");
    controller->setLetterBoxHeight(2);
    EXPECT_EQ(messages.last(), "Letter Box Height : 2 Lines");

    // 9 is cut to the last position, 4. The next call relies on that, as it shows the step from 4
    // wrapping round to 0.
    controller->setSubtitlePosition(9);
    EXPECT_EQ(view().subtitleOSD().vPositionPrefs(), 4);
    controller->changeSubtitlePosition();
    EXPECT_EQ(view().subtitleOSD().vPositionPrefs(), 0);
}

TEST_F(SubtitleCommandsTest, WhiteOutlinedTextAtACueAndNoneBetweenCues)
{
    openWithSubRip({"inf0_black_083000_0001_key.srt"});
    ASSERT_TRUE(controller->subtitles());
    ASSERT_TRUE(view().subtitle());
    // Paused, the movie stays at the time sought while the picture is grabbed again and again;
    // playing, it could run out of the cue.
    ASSERT_TRUE(pauseAndWait());

    controller->gotoTime(3);
    ASSERT_TRUE(waitForTimeNear(3));
    ASSERT_TRUE(waitFor([&] { return whitePixelsInLowerHalf(grab()) > 50; }));
    // Both counts must come from one image. They are equal only if no white pixel lies between
    // half and three quarters of the height.
    const QImage cue = grab();
    // Near the bottom: the picture fills the view, the subtitle sits on its
    // bottom edge.
    EXPECT_EQ(whitePixelsInLowerHalf(cue, 0.75), whitePixelsInLowerHalf(cue));

    controller->gotoTime(8);
    ASSERT_TRUE(waitForTimeNear(8));
    EXPECT_TRUE(waitFor([&] { return whitePixelsInLowerHalf(grab()) == 0; }));

    // Hidden subtitles show nothing at a cue either.
    controller->changeSubtitleVisible();
    EXPECT_EQ(messages.last(), "Hide Subtitle");
    EXPECT_EQ(controller->subtitleMenu().visibleItem->text(), "Show Subtitle");
    controller->gotoTime(4);
    ASSERT_TRUE(waitForTimeNear(4));
    // Nothing was shown at 8 s, so waiting for a count of 0 would succeed at once, before late
    // text could appear. The view is given time to settle and is then checked once.
    settle();
    EXPECT_EQ(whitePixelsInLowerHalf(grab()), 0);
    // No seek follows: the text has to come back at the paused 4 s by the command alone.
    controller->changeSubtitleVisible();
    EXPECT_TRUE(waitFor([&] { return whitePixelsInLowerHalf(grab()) > 50; }));
}

TEST_F(SubtitleCommandsTest, TheLanguageMenuListsTheTracks)
{
    openWithSubRip({"inf0_black_083000_0001_key.en.srt", "inf0_black_083000_0001_key.ko.srt"});
    // The tracks come first, in the order of the controller's list, and the rotation item after
    // them. The digit of a shortcut is the track's index plus one.
    const QList<QAction *> items = controller->subtitleMenu().menu->actions();
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items[0]->text(), controller->subtitles()->at(0)->UIName());
    EXPECT_EQ(items[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_1));
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_EQ(items[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_2));
    EXPECT_FALSE(items[1]->isChecked());
    EXPECT_EQ(items[2]->text(), "Subtitle Rotation");
    EXPECT_EQ(items[2]->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    EXPECT_TRUE(controller->subtitleMenu().fontSizeBiggerMenuItem->isEnabled());
    EXPECT_EQ(controller->subtitleMenu().subtitle0MenuItem->text(), controller->subtitles()->at(0)->UIName());

    items[1]->trigger();
    EXPECT_EQ(view().subtitle(), controller->subtitles()->at(1));
    EXPECT_EQ(messages.last(), controller->subtitles()->at(1)->UIName() + " selected");

    controller->closeMovie();
    // The menu is asked for its actions again, since the list above was taken while the movie was
    // open.
    EXPECT_EQ(controller->subtitleMenu().menu->actions().first()->text(), "<No Subtitle>");
    EXPECT_FALSE(controller->subtitleMenu().fontSizeBiggerMenuItem->isEnabled());
}

TEST_F(SubtitleCommandsTest, RotatingTracksWhilePlaying)
{
    openWithSubRip({"inf0_black_083000_0001_key.en.srt", "inf0_black_083000_0001_key.ko.srt",
                    "inf0_black_083000_0001_key.ja.srt"});
    ASSERT_EQ(controller->subtitles()->size(), 3u);
    ASSERT_TRUE(waitFor([&] { return controller->movie()->rate() != 0; }));
    int rotations = 0;
    int expected = 0;
    QTimer timer;
    timer.setInterval(50);
    // Runs inside the waitFor below, whose event loop drives the timer. The expected index goes 1,
    // 2, 0 and round again, and after each change exactly one track may be enabled.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        controller->changeSubtitleLanguage(-1);
        expected = (expected + 1) % 3;
        const ZSubtitleList &tracks = *controller->subtitles();
        EXPECT_TRUE(tracks[size_t(expected)]->isEnabled());
        EXPECT_EQ(view().subtitle(), tracks[size_t(expected)]);
        EXPECT_EQ(controller->enabledSubtitleCount(), 1);
        ++rotations;
    });
    timer.start();
    // Sixty changes are twenty rounds of the three tracks, about three seconds at 50 ms each.
    EXPECT_TRUE(waitFor([&] { return rotations >= 60; }, 60000));
    timer.stop();
}

TEST_F(SubtitleCommandsTest, AMessageHidesItsIntervalAfterTheLast)
{
    // The message is on at once; its text, rendered on a worker, shows in
    // the message layer a moment later.
    view().setMessageHideInterval(0.5f);
    view().setMessage("Play");
    EXPECT_TRUE(view().isMessageShown());
    EXPECT_TRUE(waitFor([&] { return !messageLayer().isHidden(); }, 10000));
    // Compared pixel for pixel with a fresh rendering of the same text, which is why shownMessage
    // converts the format first.
    EXPECT_EQ(shownMessage(), view().messageOSD().makeTexImageForString(ZAttributedString("Play")));
    EXPECT_EQ(view().messageOSD().texImage(), shownMessage());
    EXPECT_TRUE(waitFor([&] { return !view().isMessageShown(); }, 10000));

    // A second message restarts the time.
    view().setMessageHideInterval(1.0f);
    view().setMessage("Play");
    QElapsedTimer sinceSecond;
    QTimer::singleShot(300, [&] {
        view().setMessage("Pause");
        sinceSecond.start();
    });
    // The timer is not valid until the second message is set, so the wait cannot end before that.
    // Without a restart the message would go 1000 ms after the first, only about 700 ms after the
    // second, and the next check would fail. That check allows 20 ms for timer inaccuracy.
    EXPECT_TRUE(waitFor([&] { return sinceSecond.isValid() && !view().isMessageShown(); }, 10000));
    EXPECT_GE(sinceSecond.elapsed(), 1000 - 20);

    // Only the last part of the path is shown, with the second argument in brackets when there is
    // one.
    view().setMessageWithURL(QUrl::fromLocalFile("/cards/Clip 01.avi"), "FFmpeg");
    EXPECT_EQ(messages.last(), "Clip 01.avi (FFmpeg)");
    view().setMessageWithURL(QUrl("http://example.invalid/path/Clip.avi"));
    EXPECT_EQ(messages.last(), "Clip.avi");
}

TEST_F(SubtitleCommandsTest, LoadingNotificationsReachTheViewerSettingsPanel)
{
    controller->controlPanelAction();
    ControlPanel *panel = controller->controlPanel();
    ASSERT_TRUE(panel);
    // Posted from another thread, as the Matroska parse thread does.
    const auto postFromAnotherThread = [](const QString &name, const QVariantMap &info) {
        // The join lets the lambda hold its arguments by reference, and means that post has
        // returned before the test goes on to wait for the panel.
        std::thread([&] { NotificationCenter::defaultCenter().post(name, nullptr, info); }).join();
    };
    // The panel's value tells the stage: 0.1 once loading is announced, then the progress as
    // posted, and 0 when it is done.
    postFromAnotherThread(ZSubtitleTrackWillLoadNotification, {});
    EXPECT_TRUE(waitFor([&] { return panel->subtitleTrackLoadingTime() == 0.1f; }));
    postFromAnotherThread(ZSubtitleTrackIsLoadingNotification, {{"progress", 42.5f}});
    EXPECT_TRUE(waitFor([&] { return panel->subtitleTrackLoadingTime() == 42.5f; }));
    postFromAnotherThread(ZSubtitleTrackDidLoadNotification, {});
    EXPECT_TRUE(waitFor([&] { return panel->subtitleTrackLoadingTime() == 0; }));
}
