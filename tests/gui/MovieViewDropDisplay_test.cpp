// Files dragged from another program onto the picture of the running main
// window, through an X server of its own: the pointer is moved and its
// button pressed and released by xdotool, the other program starts the drag
// on the press, and the X server carries the drag to the window as it does
// a file manager's. A dropped movie takes the playlist's place and plays, a
// dropped subtitle file is read for the open movie, whatever the bytes of
// their names.
#include "Platform/FileSystemName.h"
#include "support/MovieFixtures.h"
#include "support/OutsideNames.h"
#include "support/PrivateDisplay.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using TestSupport::readLine;
using TestSupport::runX;

// Drags the files from a window of the drag program to the point of the
// window and drops them there; the action the target took ("link",
// "copy"...), or what went wrong. The drag program stays until the source
// goes: the target reads the files' names from it after the drop.
QString dragFiles(QProcess &source, const QString &display, const QStringList &paths, const QString &window, int x,
                  int y)
{
    TestSupport::startOnDisplay(source, display, ZELVIK_DRAG_SOURCE, paths);
    const QString sourceWindow = readLine(source);
    if (sourceWindow.isEmpty())
        return "no drag window";
    auto xdotool = [&](const QStringList &arguments) { runX(display, "xdotool", arguments); };
    xdotool({"mousemove", "--sync", "--window", sourceWindow, "60", "60", "mousedown", "1"});
    xdotool({"mousemove", "--sync", "--window", window, QString::number(x), QString::number(y)});
    // The window answers the drag's position: the drag takes its action.
    const QString answer = readLine(source);
    xdotool({"mouseup", "1"});
    if (!answer.startsWith("action "))
        return "no answer from the window (" + answer + ")";
    const QString ended = readLine(source);
    return ended.startsWith("ended ") ? ended.mid(6) : "no end of the drag";
}

}

TEST(MovieViewDropDisplay, FilesDraggedOntoThePictureReachThePlaylistAndTheSubtitles)
{
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    const auto source = TestSupport::testSource("320x180", 25, 20);
    const QString open = TestSupport::ffmpegFixture("drop_open.avi", source + QStringList{"-c:v", "mpeg4", "-g", "1"});
    const QString dropped =
        TestSupport::ffmpegFixture("drop_dropped.avi", source + QStringList{"-c:v", "mpeg4", "-g", "1"});
    ASSERT_FALSE(open.isEmpty());
    ASSERT_FALSE(dropped.isEmpty());
    QTemporaryDir files;
    const QString subtitle = QDir(files.path()).filePath("dropped.srt");
    TestSupport::writeFileBytes(subtitle, "1\n00:00:00,500 --> 00:00:09,000\nDropped\n");

    QTemporaryDir settings;
    TestSupport::PrivateDisplay display;
    ASSERT_TRUE(display.start("1280x1024", false, ZELVIK_MAIN_WINDOW_PROBE, {"--drops", open}, settings.path()));
    const QStringList place = display.window.split(u' ');
    ASSERT_EQ(place.size(), 3) << display.window.toStdString();
    auto state = [&] {
        display.write("state");
        return display.readLine();
    };

    const struct {
        QString file;
        QString action;
        QString state;
    } drops[] = {
        // A subtitle file is read for the open movie, which stays listed.
        {subtitle, "link", QString("playlist %1 movie %1 subtitles %2").arg(open, subtitle)},
        // A movie given by itself replaces the playlist and plays at once.
        {dropped, "link", QString("playlist %1 movie %1 subtitles").arg(dropped)},
    };
    for (const auto &drop : drops) {
        QProcess source;
        EXPECT_EQ(dragFiles(source, display.display, {drop.file}, place[0], place[1].toInt(), place[2].toInt())
                      .toStdString(),
                  drop.action.toStdString())
            << drop.file.toStdString();
        EXPECT_TRUE(TestSupport::waitUntil([&] { return state() == drop.state; })) << state().toStdString();
        source.terminate();
        source.waitForFinished(10000);
    }

    // Names in any bytes: the drag carries them as %XX escapes of a file
    // URI. The movies and the subtitle files lie in folders of their own, so
    // that no subtitle file is found beside a movie.
    TestSupport::OutsideNamesFolder movies, subtitles;
    QString playing = dropped;
    for (const TestSupport::OutsideName &name : TestSupport::outsideNames()) {
        SCOPED_TRACE(name.kind);
        const QString movie = QDir(movies.path()).filePath(FileSystemName::decode(name.bytes + ".avi"));
        const QString cues = QDir(subtitles.path()).filePath(FileSystemName::decode(name.bytes + ".srt"));
        ASSERT_TRUE(TestSupport::copyFileTo(dropped, movie));
        ASSERT_TRUE(TestSupport::copyFileTo(subtitle, cues));
        const struct {
            QString file;
            QString state;
        } named[] = {
            {cues, QString("playlist %1 movie %1 subtitles %2").arg(playing, cues)},
            {movie, QString("playlist %1 movie %1 subtitles").arg(movie)},
        };
        for (const auto &drop : named) {
            QProcess source;
            EXPECT_EQ(dragFiles(source, display.display, {QString::fromLatin1(FileSystemName::fileURI(drop.file))},
                                place[0], place[1].toInt(), place[2].toInt())
                          .toStdString(),
                      "link");
            EXPECT_TRUE(TestSupport::waitUntil([&] { return state() == drop.state; }))
                << state().toStdString() << " is not " << drop.state.toStdString();
            source.terminate();
            source.waitForFinished(10000);
        }
        playing = movie;
    }
}
