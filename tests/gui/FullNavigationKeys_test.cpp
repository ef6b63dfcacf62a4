// The full-screen navigation of the program driven with keys through the
// real X server (xdotool): a quick sweep over four movies previews only the
// last, muted and playing; Return plays it full size and Escape returns;
// Escape leaves a sub-folder, and at the root ends the navigation. A
// previewed recording played full size has its sound at once.
#include "ControllerTestFixture.h"

#include "Interface/FullNavView.h"
#include "Interface/FullScreener.h"
#include "Interface/FullWindow.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "View/ZMovieView.h"
#include "support/DiskAudio.h"
#include "support/GeneratedCard.h"
#include "support/NavigationFolder.h"
#include "support/XKeys.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWindow>

#include <algorithm>

namespace {

// Recordings of the recorder's own form, with its 8 kHz tone throughout.
const TestSupport::CardFixture soundCard("card-navigation-sound", {"--per-kind", "1", "--seconds", "10"});

// Whether the disk driver's file holds a sample that is not silence.
bool soundWasWritten(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const auto *samples = reinterpret_cast<const float *>(bytes.constData());
    return std::any_of(samples, samples + bytes.size() / qsizetype(sizeof(float)),
                       [](float sample) { return sample != 0.0f; });
}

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

    // Starts the navigation in the given folder, its window active.
    void beginNavigation(const QString &path)
    {
        UserDefaults::standard().setObject(path, ZKey::FullNavPath);
        controller->beginFullNavigation();
        ASSERT_NE(controller->fullScreener(), nullptr);
        host = &controller->fullScreener()->fullWindow();
        ASSERT_TRUE(controller->isFullNavigation());
        ASSERT_TRUE(waitFor([&] { return host->windowHandle() && host->windowHandle()->isExposed(); }));
        ASSERT_TRUE(waitFor([&] { return host->navView()->levelCount() == 1; }));
        host->activateWindow();
        ASSERT_TRUE(waitFor([&] { return host->isActiveWindow(); }));
        windowId = QString::number(host->winId());
    }
    void key(const QString &keys) { ASSERT_TRUE(TestSupport::typeXKeys(windowId, keys)) << keys.toStdString(); }
    QString playing() const { return controller->movie() ? controller->movie()->url().toLocalFile() : QString(); }

    QTemporaryDir folder;
    FullWindow *host = nullptr;
    QString windowId;
    int opens = 0;
};

}

TEST_F(FullNavigationKeys, ASweepPreviewsOneMovieMutedAndEscapeGoesBackThenEnds)
{
    beginNavigation(folder.path());
    ASSERT_FALSE(HasFatalFailure());
    FullNavView *nav = host->navView();
    ZMovieView *movieView = window.movieView();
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

TEST_F(FullNavigationKeys, ReturnPlaysThePreviewedMovieWithItsSoundAtOnce)
{
    const QString card = soundCard.path();
    ASSERT_FALSE(card.isEmpty());
    const QString recording = QDir(card).entryList({"inf0_*.avi"}).value(0);
    ASSERT_FALSE(recording.isEmpty());
    QTemporaryDir toneFolder;
    ASSERT_TRUE(QFile::copy(QDir(card).filePath(recording), toneFolder.filePath(recording)));
    const QString soundFile = toneFolder.filePath("sound.raw");
    DiskAudio disk(soundFile);
    beginNavigation(toneFolder.path());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor([&] { return playing() == toneFolder.filePath(recording) && controller->movie()->rate() != 0; }));
    // The preview plays muted for a while: the device takes silence.
    ASSERT_TRUE(waitFor([&] { return controller->movie()->currentTime() >= 5.0; }));
    ASSERT_TRUE(controller->movie()->muted());
    ASSERT_FALSE(soundWasWritten(soundFile));

    QElapsedTimer sinceReturn;
    key("Return");
    sinceReturn.start();
    ASSERT_TRUE(waitFor([&] { return host->navView()->isHidden(); }));
    EXPECT_FALSE(controller->movie()->muted()) << "unmuted as it shows full size";
    // The tone starts with the first picture. The bound leaves room for a
    // loaded machine; sound dropped as late against the preview's time would
    // come only when the clock reached that time again, five seconds on.
    ASSERT_TRUE(waitFor([&] { return soundWasWritten(soundFile); }, 10000));
    EXPECT_LT(sinceReturn.elapsed(), 2500);
    EXPECT_FALSE(controller->movie()->muted()) << "and stays unmuted";
}
