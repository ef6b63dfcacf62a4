// The full-screen navigation of the program driven with keys through the
// real X server (xdotool): a quick sweep over four movies previews only the
// last, muted and playing; Return plays it full size and Escape returns;
// Escape leaves a sub-folder, and at the root ends the navigation.
#include "ControllerTestFixture.h"

#include "Interface/FullNavView.h"
#include "Interface/FullScreener.h"
#include "Interface/FullWindow.h"
#include "ZMovieView.h"
#include "ZelvikSettingsKeys.h"
#include "support/NavigationFolder.h"
#include "support/XKeys.h"

#include <QDir>
#include <QStandardPaths>
#include <QWindow>

namespace {

class FullNavigationKeys : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty()) << "xdotool is a listed package";
        const QString clip = TestSupport::NavigationFolder::clipPath();
        ASSERT_FALSE(clip.isEmpty());
        ASSERT_TRUE(QDir(folder.path()).mkpath("sub"));
        for (const QString name : {"movie 1.avi", "movie 2.avi", "movie 3.avi", "movie 4.avi", "sub/inner.avi"})
            ASSERT_TRUE(QFile::copy(clip, folder.filePath(name)));
        UserDefaults::standard().setObject(true, ZKey::FullNavUse);
        UserDefaults::standard().setObject(folder.path(), ZKey::FullNavPath);
        setLogSink([this](const QString &line) {
            if (line.startsWith(QLatin1String("openCurrentPlaylistItem")))
                ++opens;
        });
    }

    void key(const QString &keys) { ASSERT_TRUE(TestSupport::typeXKeys(windowId, keys)) << keys.toStdString(); }
    QString playing() const { return controller->movie() ? controller->movie()->url().toLocalFile() : QString(); }

    QTemporaryDir folder;
    QString windowId;
    int opens = 0;
};

}

TEST_F(FullNavigationKeys, ASweepPreviewsOneMovieMutedAndEscapeGoesBackThenEnds)
{
    controller->beginFullNavigation();
    ASSERT_NE(controller->fullScreener(), nullptr);
    FullWindow *host = &controller->fullScreener()->fullWindow();
    ASSERT_TRUE(controller->isFullNavigation());
    FullNavView *nav = host->navView();
    ZMovieView *movieView = window.movieView();
    ASSERT_TRUE(waitFor([&] { return host->windowHandle() && host->windowHandle()->isExposed(); }));
    ASSERT_TRUE(waitFor([&] { return nav->levelCount() == 1; }));
    host->activateWindow();
    ASSERT_TRUE(waitFor([&] { return host->isActiveWindow(); }));
    windowId = QString::number(host->winId());
    // The root's first movie is previewed once the level has rested.
    ASSERT_TRUE(waitFor([&] { return playing() == folder.filePath("movie 1.avi"); }));
    opens = 0;

    key("Down Down Down");
    ASSERT_TRUE(waitFor([&] { return playing() == folder.filePath("movie 4.avi") && controller->movie()->rate() != 0; }))
        << playing().toStdString();
    EXPECT_EQ(opens, 1) << "only the movie the selection rests on opens";
    EXPECT_TRUE(controller->movie()->muted());
    EXPECT_EQ(controller->playlist().count(), 4) << "the whole folder is in the playlist";
    EXPECT_EQ(movieView->parentWidget(), host);
    EXPECT_TRUE(movieView->isVisible());
    EXPECT_EQ(movieView->geometry(), nav->previewRect());

    key("Return");
    ASSERT_TRUE(waitFor([&] { return nav->isHidden() && !controller->movie()->muted(); }));
    EXPECT_EQ(movieView->geometry(), host->rect());
    EXPECT_EQ(opens, 1) << "the previewed movie plays on";
    key("Escape");
    ASSERT_TRUE(waitFor([&] { return !nav->isHidden(); }));
    EXPECT_TRUE(controller->movie() && controller->movie()->muted());
    EXPECT_TRUE(waitFor([&] { return controller->movie()->rate() != 0; })) << "it plays on as the preview";

    key("Down");
    ASSERT_TRUE(waitFor([&] { return controller->movie() == nullptr; })) << "the folder row closes the preview";
    key("Return");
    ASSERT_TRUE(waitFor([&] { return nav->levelCount() == 2; }));
    key("Escape");
    ASSERT_TRUE(waitFor([&] { return nav->levelCount() == 1; }));
    EXPECT_TRUE(controller->isFullNavigation());
    key("Escape");
    ASSERT_TRUE(waitFor([&] { return !controller->isFullNavigation(); }));
    EXPECT_EQ(movieView->window(), &window) << "the movie view is back in the main window";
}
