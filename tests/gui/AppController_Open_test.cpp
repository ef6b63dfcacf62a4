// Opening and closing movies through the controller, on ffmpeg-made clips and
// generated recordings.
#include "ControllerTestFixture.h"

#include "Dashcam/RecordingReader.h"
#include "Interface/OpenPanel.h"
#include "Interface/SeekSlider.h"
#include "Platform/DisplaySleepInhibitor.h"
#include "Shared/ZelvikSettings.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "View/ZMovieView.h"
#include "support/GeneratedCard.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>

namespace {

// Opens and closes movies through the controller and checks the engine used, the reports given,
// the resume time and the contents of the playlists. Many tests set the display playlist, open its
// current item and then read the controller, the window and the messages. A failed open is
// reported by an alert that arrives after the call has returned, so alerts are waited for, while
// message texts can mostly be compared at once. Two fixtures at file scope supply the generated
// recordings and the small clip that stands for a slow card.
int firstVideoCodecId(const QString &path)
{
    MovieInfo info;
    ZError error;
    // The track list is read only after a successful probe. A failed probe and a file without
    // video both give -1, which the caller's check for an id above 0 turns into a test failure.
    if (!ZMovie::getMovieInfo(info, QUrl::fromLocalFile(path), &error) || info.videoTracks.empty())
        return -1;
    return info.videoTracks.front()->codecId();
}

// One recording per kind makes the three files that the length test counts. One of them is written
// without an index, so its length has to come from its chunks.
const TestSupport::CardFixture openCard("open-card", {"--per-kind", "1", "--seconds", "3", "--without-index", "1"});

QStringList aviFiles(const QString &folder)
{
    QStringList paths;
    // Sorted by name, because the length test relies on which recording comes last. entryList()
    // gives bare names, so the folder is put in front again; a missing folder gives an empty list.
    for (const QString &name : QDir(folder).entryList({"*.avi"}, QDir::Files, QDir::Name))
        paths << folder + "/" + name;
    return paths;
}

}

TEST_F(ControllerTest, TheCodecBindingChoosesTheEngineAndReopenWithSwitchesIt)
{
    const QString path = clip("binding", 1);
    // The engine is bound to a codec id, not to a file, so the clip's own id has to be known
    // before a binding can be set.
    const int codecId = firstVideoCodecId(path);
    ASSERT_GT(codecId, 0);
    const struct {
        int decoder;
        QString engine, other;
    } cases[] = {{ZSettings::DecoderFFmpeg, "FFmpeg", "QuickTime"},
                 {ZSettings::DecoderSystemPlayer, "QuickTime", "FFmpeg"}};
    // Both bindings take the same path: the bound engine opens the clip, the menu item switches to
    // the other, and closing resets the item's title. The second round overwrites the binding left
    // by the first.
    for (const auto &binding : cases) {
        SCOPED_TRACE(binding.engine.toStdString());
        ZSettings::setDefaultDecoder(binding.decoder, codecId);
        messages.clear();
        setDisplayPlaylist({path});
        ASSERT_TRUE(controller->openCurrentPlaylistItem());
        EXPECT_EQ(controller->movieClass(), binding.engine);
        const QString name = QFileInfo(path).fileName();
        // Joining the filtered messages also checks their number. Had the other engine been
        // announced first, a second text would follow after a ";" and the comparison would fail.
        EXPECT_EQ(messages.filter("Opening with").join(';'), name + " (Opening with " + binding.engine + "...)");
        EXPECT_EQ(messages.last(), name + " (" + binding.engine + ")");
        EXPECT_EQ(controller->reopenWithMenuItem()->text(), "Reopen With " + binding.other);
        controller->reopenWithMenuItem()->trigger();
        // Not waited for: the movie must be open in the other engine by the time trigger()
        // returns.
        ASSERT_TRUE(controller->movie());
        EXPECT_EQ(controller->movieClass(), binding.other);
        EXPECT_EQ(controller->reopenWithMenuItem()->text(), "Reopen With " + binding.engine);
        controller->closeMovie();
        EXPECT_EQ(controller->reopenWithMenuItem()->text(), "Reopen With ...");
    }
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(ControllerTest, AFileTheProbeCannotReadFailsAtOnceWithTheLibavEngineAndIsReported)
{
    QTemporaryDir folder;
    const QString path = folder.path() + "/not-a-movie.avi";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Only the suffix says AVI; 4096 times the letter x holds no header that a probe could
    // recognise.
    file.write(QByteArray(4096, 'x'));
    // Closed before the open, so that the buffered bytes are on disk.
    file.close();

    // With an engine named, no other is tried. The probe fails before the engine is announced,
    // hence no "Opening with" message.
    EXPECT_FALSE(controller->openMovie(QUrl::fromLocalFile(path), "FFmpeg", {}, -1));
    EXPECT_EQ(controller->movie(), nullptr);
    EXPECT_TRUE(messages.filter("Opening with").isEmpty());
    // The system player tries it too, and fails as well.
    EXPECT_FALSE(controller->openMovie(QUrl::fromLocalFile(path), QString(), {}, -1));
    // The messages weren't cleared after the first call, so this single text shows that neither
    // call announced FFmpeg and that the second went on to QuickTime.
    EXPECT_EQ(messages.filter("Opening with").join(';'), "not-a-movie.avi (Opening with QuickTime...)");
    // One alert for each of the two failed calls. They arrive through the event loop, so both are
    // awaited before the first is read.
    ASSERT_TRUE(waitFor([&] { return alerts.size() == 2; }));
    EXPECT_TRUE(alerts.first().startsWith("Cannot open file|")) << alerts.first().toStdString();
    EXPECT_TRUE(alerts.first().contains(path));
}

// Files of the corpus that neither engine opens: a Matroska file of
// subtitles only and a camera AVI of headers only. The alert names each
// engine's reason, and the message line no longer says "Opening with".
TEST_F(ControllerTest, AFileNeitherEngineOpensNamesBothReasons)
{
    const QString corpus = QStringLiteral(ZELVIK_SOURCE_DIR "/../shared/corpus/");
    for (const QString name : {"matroska/langs.mkv", "avi/RIFF.avi"}) {
        const QString path = corpus + name;
        // The corpus lies beside the source tree and may be absent. The skip leaves the whole
        // test, not just this round of the loop.
        if (!QFile::exists(path))
            GTEST_SKIP() << "no corpus file " << path.toStdString();
        alerts.clear();
        messages.clear();
        EXPECT_FALSE(controller->openMovie(QUrl::fromLocalFile(path), QString(), {}, -1));
        ASSERT_TRUE(waitFor([&] { return !alerts.isEmpty(); })) << name.toStdString();
        // An alert is recorded as "title|text". From "T|FFmpeg: a\nQuickTime: b\n\nmore" the first
        // section() drops "T|", and the second keeps what stands before the blank line, which
        // splits into two lines.
        const QString reasons = alerts.first().section(u'|', 1).section(QStringLiteral("\n\n"), 0, 0);
        const QStringList lines = reasons.split(u'\n');
        ASSERT_EQ(lines.size(), 2) << reasons.toStdString();
        // Either engine may come first. The next check compares the parts before the colon, so the
        // same engine can't be named twice.
        EXPECT_TRUE(lines[0].startsWith("FFmpeg: ") || lines[0].startsWith("QuickTime: ")) << reasons.toStdString();
        EXPECT_NE(lines[0].section(u':', 0, 0), lines[1].section(u':', 0, 0)) << reasons.toStdString();
        EXPECT_FALSE(window.movieView()->isMessageShown()) << messages.join(" | ").toStdString();
    }
}

TEST_F(ControllerTest, ARecordingsLengthBecomesItsDurationAndIndexedDuration)
{
    const QString folder = openCard.path();
    ASSERT_FALSE(folder.isEmpty());
    const QStringList recordings = aviFiles(folder);
    ASSERT_EQ(recordings.size(), 3);
    // The first recordings have index entries, the last one only its chunks.
    for (const QString &path : recordings) {
        // The length read straight from the recording is the reference for the movie. It must be
        // above 0, or two zero durations would pass as equal.
        const float length = RecordingReader::readRecording(path).mFrameWithTotalTime;
        ASSERT_GT(length, 0) << path.toStdString();
        setDisplayPlaylist({path});
        ASSERT_TRUE(controller->openCurrentPlaylistItem()) << path.toStdString();
        EXPECT_FLOAT_EQ(controller->movie()->duration(), length);
        EXPECT_FLOAT_EQ(controller->movie()->indexedDuration(), length);
        EXPECT_TRUE(controller->isRunning());
        // The whole recording can be sought.
        controller->gotoTime(length - 1);
        // For a length of 3 s this waits for about 2 s, also in the recording that has no index.
        EXPECT_TRUE(waitForTimeNear(length - 1)) << currentTime();
        controller->closeMovie();
        EXPECT_FALSE(controller->isRunning());
    }

    // A movie that is no recording keeps its own duration.
    setDisplayPlaylist({clip("ownduration", 2)});
    ASSERT_TRUE(controller->openCurrentPlaylistItem());
    EXPECT_FLOAT_EQ(controller->movie()->duration(), 2);
}

TEST_F(ControllerTest, TheLastMovieReopensWhereItWasClosedAndAnotherStartsAtZero)
{
    const QString first = clip("resumea", 4);
    const QString second = clip("resumeb", 4);
    setDisplayPlaylist({first});
    ASSERT_TRUE(controller->openCurrentPlaylistItem());
    // A range is a start and a length: this one runs from 1 s to 3 s, so the close soon after 1.2
    // s falls inside it.
    controller->setRangeRepeatRange({1, 2});
    ASSERT_TRUE(waitForTime(1.2f));
    controller->closeMovie();
    // Taken from the controller because the clip plays on between the wait and the close. The
    // exact time isn't known beforehand, only that it is at least 1.2 s.
    const float closedAt = controller->lastPlayedMovieTime();
    EXPECT_GE(closedAt, 1.2f);
    EXPECT_EQ(controller->lastPlayedMovieRepeatRange(), (ZRange{1, 2}));

    // The same item again: both the time and the repeat range must come back.
    ASSERT_TRUE(controller->openCurrentPlaylistItem());
    EXPECT_TRUE(waitForTimeNear(closedAt)) << currentTime() << " " << closedAt;
    EXPECT_TRUE(window.seekSlider()->repeatEnabled());
    controller->closeMovie();

    setDisplayPlaylist({second});
    ASSERT_TRUE(controller->openCurrentPlaylistItem());
    // Opening another file replaces the remembered URL, sets its time to 0 and drops the repeat
    // range. The current time gets half a second of room because the clip is already playing.
    EXPECT_EQ(controller->lastPlayedMovieURL(), QUrl::fromLocalFile(second));
    EXPECT_FLOAT_EQ(controller->lastPlayedMovieTime(), 0);
    EXPECT_LT(currentTime(), 0.5f);
    EXPECT_FALSE(window.seekSlider()->repeatEnabled());
}

TEST_F(ControllerTest, AClipClosedAtItsEndReopensAtTheBeginning)
{
    const QString path = clip("end", 1);
    setDisplayPlaylist({path});
    messages.clear();
    ASSERT_TRUE(controller->openCurrentPlaylistItem());
    // At the end the one-item list wraps to the same clip, closed at its end.
    const QString opening = QFileInfo(path).fileName() + " (Opening with FFmpeg...)";
    // Nothing is called here: the 1 s clip plays to its end by itself. The first of the two
    // messages comes from the open above, the second from the wrap.
    ASSERT_TRUE(waitFor([&] { return messages.count(opening) == 2; }));
    // If the end time were kept, the clip would reopen where nothing is left to play.
    EXPECT_FLOAT_EQ(controller->lastPlayedMovieTime(), 0);
    EXPECT_LT(currentTime(), 0.5f);
}

TEST_F(ControllerTest, TheDisplayStaysAwakeOnlyWhileAMovieIsOpen)
{
    // Set before the movie opens, so that the first check already runs under it.
    UserDefaults::standard().setObject(true, ZKey::DeactivateScreenSaver);
    setDisplayPlaylist({clip("awake", 3)});
    ASSERT_TRUE(controller->openCurrentPlaylistItem());
    EXPECT_TRUE(waitFor([&] { return controller->displaySleepInhibitor().keepAwake(); }));
    controller->pause();
    // A pause lets the display sleep although the movie stays open. Pausing and playing take
    // effect a little later and are polled; closing must take effect before it returns.
    EXPECT_TRUE(waitFor([&] { return !controller->displaySleepInhibitor().keepAwake(); }));
    controller->play();
    EXPECT_TRUE(waitFor([&] { return controller->displaySleepInhibitor().keepAwake(); }));
    controller->closeMovie();
    EXPECT_FALSE(controller->displaySleepInhibitor().keepAwake());
}

TEST_F(ControllerTest, AFileOnTheCommandLineFillsThePlaylistWithItsSeriesAndPlaysNothing)
{
    QTemporaryDir folder;
    const QString source = clip("series", 1);
    // All four are copies of one clip, so names alone can tell them apart: notes.txt holds a movie
    // too and is still refused.
    for (const char *name : {"trip_part1.avi", "trip_part2.avi", "zebra.avi", "notes.txt"})
        ASSERT_TRUE(QFile::copy(source, folder.path() + "/" + name));

    UserDefaults::standard().setObject(true, ZKey::AutodetectMovieSeries);
    // Part 2 is asked for, yet part 1 is listed first, since the whole series goes in by order of
    // its parts. zebra.avi belongs to no series and stays out.
    EXPECT_TRUE(controller->application(folder.path() + "/trip_part2.avi"));
    ASSERT_EQ(controller->playlist().count(), 2);
    EXPECT_EQ(controller->playlist().itemAtIndex(0)->movieURL().fileName(), "trip_part1.avi");
    EXPECT_EQ(controller->playlist().itemAtIndex(1)->movieURL().fileName(), "trip_part2.avi");
    EXPECT_EQ(controller->movie(), nullptr);

    UserDefaults::standard().setObject(false, ZKey::AutodetectMovieSeries);
    // With detection off the list holds just the file that was asked for, and it replaces the two
    // parts from before.
    EXPECT_TRUE(controller->application(folder.path() + "/zebra.avi"));
    ASSERT_EQ(controller->playlist().count(), 1);
    EXPECT_EQ(controller->playlist().itemAtIndex(0)->movieURL().fileName(), "zebra.avi");
    // A refused file also empties the playlist; zebra.avi doesn't stay behind.
    EXPECT_FALSE(controller->application(folder.path() + "/notes.txt"));
    EXPECT_EQ(controller->playlist().count(), 0);
}

TEST_F(ControllerTest, AFolderChosenInTheOpenPanelFillsThePlaylistWithItsMovies)
{
    QTemporaryDir folder;
    const QString source = clip("panel", 1);
    // Copied in the reverse of the order expected in the playlist. c.txt holds a movie too, but
    // its suffix keeps it out.
    for (const char *name : {"inf0_b_083000_0002_001.avi", "inf0_a_083000_0001_001.avi", "c.txt"})
        ASSERT_TRUE(QFile::copy(source, folder.path() + "/" + name));
    int panels = 0;
    QTimer chooser;
    // Plays the user while the modal panel holds up the test. Ticks before the panel appears do
    // nothing; the next one moves it to the folder, and a later one clicks the button once it is
    // enabled. A panel is counted only when it still shows another folder, so later ticks don't
    // count it again.
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto *panel = qobject_cast<OpenPanel *>(QApplication::activeModalWidget());
        if (!panel)
            return;
        if (panel->folder() != folder.path()) {
            ++panels;
            EXPECT_EQ(panel->windowTitle(), "Find Directory");
            panel->showFolder(folder.path());
        } else if (panel->acceptButton()->isEnabled()) {
            // Nothing selected: the folder shown is chosen.
            panel->acceptButton()->click();
        }
    });
    // Must run before openFileAction(), which doesn't return until the panel is closed.
    chooser.start(20);
    controller->openFileAction();
    EXPECT_EQ(panels, 1);
    ASSERT_EQ(controller->playlist().count(), 2);
    EXPECT_EQ(controller->playlist().itemAtIndex(0)->movieURL().fileName(), "inf0_a_083000_0001_001.avi");
    EXPECT_EQ(controller->playlist().itemAtIndex(1)->movieURL().fileName(), "inf0_b_083000_0002_001.avi");
    // The display playlist is filled along with the playlist, but nothing starts to play.
    EXPECT_EQ(controller->displayPlaylist().count(), 2);
    EXPECT_EQ(controller->movie(), nullptr);

    // While a recording is open the folder cannot be changed.
    ASSERT_TRUE(controller->openCurrentPlaylistItem());
    // The timer still runs, so a panel opened here would be answered rather than hang the test.
    controller->openFileAction();
    ASSERT_TRUE(waitFor([&] { return !alerts.isEmpty(); }));
    EXPECT_EQ(alerts.first(), "The folder cannot be changed while a recording plays.|");
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(controller->playlist().count(), 2);
}

namespace {

// Small enough to fit in a pipe's buffer.
const TestSupport::FfmpegFixture slowCardClip("controller-slow.ts",
                                              TestSupport::testSource("96x64", 25, 1) +
                                                  QStringList{"-c:v", "mpeg4", "-q:v", "10", "-f", "mpegts"});

}

TEST_F(ControllerTest, TheWindowGoesOnAnsweringWhileAMovieIsProbed)
{
    // A file whose data comes only later, as from a slow card: a pipe that
    // a writer fills once the window has answered an event (or after 20 s).
    QFile sourceFile(slowCardClip.path());
    ASSERT_TRUE(sourceFile.open(QIODevice::ReadOnly));
    const QByteArray bytes = sourceFile.readAll();
    // A Linux pipe holds 65536 bytes by default. Below that the writer can hand over the clip in
    // one go, even if the probe reads only part of it.
    ASSERT_LT(bytes.size(), 60000) << "the whole clip fits in the pipe";
    QTemporaryDir folder;
    const QString path = folder.path() + "/slow.ts";
    // Opening a named pipe for reading blocks until a writer opens it too, so a probe on the
    // window's own thread would stop its events. The clip is an MPEG transport stream, a format
    // that can be read straight through without seeking.
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);

    // Guards both flags, which the test's thread and the writer share.
    std::mutex mutex;
    std::condition_variable answered;
    bool windowAnswered = false;
    bool writerSawAnswer = false;
    std::thread writer([&] {
        // A reader that gave up first makes the write fail, not kill the test.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        // The mask applies to the writer thread only.
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        {
            std::unique_lock lock(mutex);
            // Gives the value of windowAnswered at the end of the wait: true at once if the answer
            // came first, false if 20 s pass without one.
            writerSawAnswer = answered.wait_for(lock, std::chrono::seconds(20), [&] { return windowAnswered; });
        }
        // The mutex is released by now. Opening blocks until a reader appears, and the timer's
        // handler may still need the lock.
        QFile pipe(path);
        if (pipe.open(QIODevice::WriteOnly))
            pipe.write(bytes);
    });
    // Runs only when the event loop does, and the next chance for that is inside openMovie(). If
    // that call blocked the window, the writer would give up after 20 s and fill the pipe anyway,
    // so the test would fail rather than hang.
    QTimer::singleShot(0, [&] {
        std::lock_guard lock(mutex);
        windowAnswered = true;
        answered.notify_all();
    });
    controller->openMovie(QUrl::fromLocalFile(path), "FFmpeg", {}, -1);
    // Joined before writerSawAnswer is read without the lock, and before the locals that the
    // thread refers to go away.
    writer.join();
    EXPECT_TRUE(writerSawAnswer);
    controller->closeMovie();
}
