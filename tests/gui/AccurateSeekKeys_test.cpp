// Seeks typed through the real X server (xdotool) land on the time they name:
// on a short H.264 Matroska movie with a single key frame, a paused forward
// seek finds no key frame after its target and decodes on from the one
// before it; the movie stays open and shows the target's picture.
#include "ControllerTestFixture.h"

#include "Platform/NotificationCenter.h"
#include "support/XKeys.h"

#include <QDir>
#include <QStandardPaths>

namespace {

const QString corpus = QDir::cleanPath(QStringLiteral(ZELVIK_SOURCE_DIR "/../shared/corpus/matroska"));

class AccurateSeekKeys : public ControllerTest {
protected:
    void key(const QString &keys)
    {
        ASSERT_TRUE(TestSupport::typeXKeys(QString::number(window.winId()), keys)) << keys.toStdString();
    }
};

}

TEST_F(AccurateSeekKeys, APausedForwardSeekOnAMovieOfOneKeyFrameShowsItsTarget)
{
    if (!QDir(corpus).exists())
        GTEST_SKIP() << "no corpus at " << corpus.toStdString();
    ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty()) << "xdotool is a listed package";
    window.activateWindow();
    ASSERT_TRUE(waitFor([&] { return window.isActiveWindow(); }));
    for (const QString name : {"test-mkv-srt.mkv", "test-mkv-ass.mkv"}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = corpus + "/" + name;
        ASSERT_TRUE(controller->openFiles({path}, Playlist::InsertFileAlone));
        ASSERT_TRUE(controller->openCurrentPlaylistItem());
        ASSERT_TRUE(pauseAndWait());
        controller->gotoTime(1);
        ASSERT_TRUE(waitForTimeNear(1));
        int ends = 0;
        auto &center = NotificationCenter::defaultCenter();
        ObserverRegistration endObserver(center, center.addObserver(ZMovieEndNotification, controller->movie(),
                                                                    [&](const Notification &) { ++ends; }));
        // Ctrl+Right steps forward by the first seek interval, 5 s.
        key("ctrl+Right");
        EXPECT_TRUE(waitFor([&] { return currentTime() > 5.5f; })) << "the seek shows its picture";
        EXPECT_NEAR(currentTime(), 6, 0.05) << "the first picture at or after 6 s";
        EXPECT_EQ(messages.last(), "Forward 5 sec. 00:00:06/00:00:10 (60%)");
        settle();
        EXPECT_EQ(ends, 0);
        EXPECT_EQ(openedPath(), path) << "the movie stays open";
        EXPECT_EQ(controller->movie()->rate(), 0) << "and paused";
    }
}
