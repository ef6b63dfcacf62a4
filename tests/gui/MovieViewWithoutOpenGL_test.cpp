// The main window on a window system without OpenGL (Qt's offscreen
// platform, where no context can be made): the movie view draws no picture
// and its message line says why; the movie plays on and takes commands, and
// its sound waits for no picture.
#include "support/MovieFixtures.h"
#include "support/PrivateDisplay.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const TestSupport::FfmpegFixture noPictureMovie(
    "no_picture.avi", TestSupport::testSource("320x240", 25, 20, 2) + QStringList{"-c:v", "mpeg4", "-c:a", "pcm_s16le"});

}

TEST(MovieViewWithoutOpenGL, TheMoviePlaysOnAndTheMessageLineSaysWhy)
{
    const QString clip = noPictureMovie.path();
    ASSERT_FALSE(clip.isEmpty());
    QTemporaryDir settings;
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With an X display the offscreen platform would make its contexts there.
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_CONFIG_HOME", settings.path());
    probe.setProcessEnvironment(environment);
    probe.start(ZELVIK_MAIN_WINDOW_PROBE, {"--messages", clip});
    ASSERT_TRUE(probe.waitForStarted());

    // The messages, as the probe prints them, until the one looked for.
    QStringList messages;
    auto waitForMessage = [&](const QString &wanted) {
        while (!messages.contains(wanted)) {
            const QString line = TestSupport::readLine(probe);
            if (line.isEmpty())
                return false;
            if (line.startsWith("message "))
                messages << line.mid(8);
        }
        return true;
    };
    ASSERT_TRUE(waitForMessage("No picture: OpenGL is not available")) << messages.join(" / ").toStdString();
    ASSERT_TRUE(waitForMessage("no_picture.avi (FFmpeg)")) << messages.join(" / ").toStdString();

    // The view tells the movie that it shows no picture.
    probe.write("shows\n");
    QString shows;
    while (!shows.startsWith("shows ")) {
        shows = TestSupport::readLine(probe);
        if (shows.isEmpty())
            break;
    }
    EXPECT_EQ(shows, "shows 0");

    float time = 0, rate = -1;
    auto ask = [&] {
        probe.write("time\n");
        for (QString line = TestSupport::readLine(probe); !line.isEmpty(); line = TestSupport::readLine(probe)) {
            const QStringList fields = line.split(u' ');
            if (fields.size() == 4 && fields[0] == "time") {
                time = fields[1].toFloat();
                rate = fields[3].toFloat();
                return;
            }
        }
        time = 0;
        rate = -1;
    };
    EXPECT_TRUE(TestSupport::waitUntil([&] { return ask(), time >= 1.0f && rate == 1; }, 60000))
        << time << " at rate " << rate;
    // Play or pause, as Space gives it: the clock stops and goes on.
    probe.write("play\n");
    EXPECT_TRUE(TestSupport::waitUntil([&] { return ask(), rate == 0; })) << rate;
    const float paused = time;
    probe.write("play\n");
    EXPECT_TRUE(TestSupport::waitUntil([&] { return ask(), rate == 1 && time >= paused + 0.5f; }, 60000))
        << time << " after " << paused;

    // The end of the probe's input quits it, as a quit does.
    probe.closeWriteChannel();
    ASSERT_TRUE(probe.waitForFinished(30000));
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
}
