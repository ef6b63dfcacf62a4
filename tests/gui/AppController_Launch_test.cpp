// The launch as the command line starts it: a plain movie file, a movie
// named like a recording (also dropped), a missing path, a card folder, the
// last recording restored inside a given folder, movies and folders named
// in bytes that are not UTF-8, and the program's --help and --version.
#include "ControllerTestFixture.h"

#include "CommandLine.h"
#include "Dashcam/TDrawView.h"
#include "Platform/FileSystemName.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "Subtitle/ZSubtitle.h"
#include "View/ZMovieView.h"
#include "support/FakeAudioOutputDevice.h"
#include "support/GeneratedCard.h"
#include "support/MovieFixtures.h"
#include "support/OutsideNames.h"
#include "support/RecordingNames.h"
#include "support/TestSupport.h"
#include "support/ViewFixtures.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWindow>

#include <functional>
#include <unistd.h>

namespace {

QApplication &application()
{
    return *static_cast<QApplication *>(QCoreApplication::instance());
}

const TestSupport::CardFixture launchCardFixture("card-launch", {"--per-kind", "1", "--seconds", "4"});
const TestSupport::CardFixture otherCardFixture("card-launch-other", {"--per-kind", "1", "--seconds", "2"});

QString launchCard()
{
    return launchCardFixture.path();
}

// Starts the executable (the program itself, or a shell that starts it) on
// the arguments, the program's settings in a folder of the given one.
void startProgram(QProcess &program, const QTemporaryDir &settings, const QString &executable,
                  const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", settings.path());
    environment.insert("QT_QPA_PLATFORM", "xcb");
    // Under the sanitizers the status told is the end's, not that of what
    // the system player's plugins leave unfreed when they are unloaded.
    if (environment.contains("ASAN_OPTIONS"))
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
    program.setProcessEnvironment(environment);
    program.start(executable, arguments);
}

void startProgram(QProcess &program, const QTemporaryDir &settings, const QStringList &arguments)
{
    startProgram(program, settings, ZELVIK_PROGRAM, arguments);
}

// Starts the program on arguments in any bytes, as a shell or a file
// manager gives them: a process started by Qt gets its arguments as UTF-8.
// The shell makes each from its octal escapes.
void startProgramOnBytes(QProcess &program, const QTemporaryDir &settings, const QList<QByteArray> &arguments)
{
    QStringList escaped{"-c", R"sh(for a do set -- "$@" "$(printf '%b' "$a")"; shift; done; exec "$@")sh", "sh",
                        ZELVIK_PROGRAM};
    for (const QByteArray &argument : arguments) {
        QString text;
        for (const char byte : argument) {
            const auto value = static_cast<unsigned char>(byte);
            text += value >= 0x80 || byte == '\\' ? QStringLiteral("\\0%1").arg(value, 3, 8, QChar(u'0'))
                                                   : QString(QLatin1Char(byte));
        }
        escaped << text;
    }
    startProgram(program, settings, "/bin/sh", escaped);
}

// The visible windows of the program (and, given a text, whose name holds
// it). xdotool matches any one condition unless told "--all": other tests'
// windows are named "Zelvik" too. Only the window numbers of its output: it
// also tells of windows of other tests that went away while it searched.
QStringList visibleWindows(const QProcess &program, const QString &text = QString())
{
    QStringList arguments{"search", "--all", "--onlyvisible", "--pid", QString::number(program.processId())};
    if (!text.isEmpty())
        arguments << "--name" << text;
    QString output;
    TestSupport::runProgram("xdotool", arguments, &output);
    static const QRegularExpression number(QStringLiteral("^\\d+$"));
    QStringList windows;
    for (const QString &line : output.split(u'\n', Qt::SkipEmptyParts))
        if (number.match(line.trimmed()).hasMatch())
            windows << line.trimmed();
    return windows;
}

// A termination signal ends the program normally within ten seconds; one
// that does not end is killed.
void expectTerminationEnds(QProcess &program)
{
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
    }
}

// True when the program has a visible window whose name holds the text.
bool hasWindowNamed(const QProcess &program, const QString &text)
{
    return !visibleWindows(program, text).isEmpty();
}

// The launch with the output device played by a fake that takes digital
// streams; the devices made are counted.
class LaunchOutputDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UserDefaults::standard().setStorageFolder(settings.path());
        setAudioOutputDeviceFactory([this] {
            ++devicesMade;
            auto device = std::make_unique<FakeAudioOutputDevice>();
            device->setDigital(true);
            return device;
        });
        controller = std::make_unique<AppController>();
        controller->setMainWindow(&window);
    }
    void TearDown() override
    {
        controller.reset();
        setAudioOutputDeviceFactory(nullptr);
    }

    QTemporaryDir settings;
    MainWindow window;
    std::unique_ptr<AppController> controller;
    int devicesMade = 0;
};

}

// The window is shown before the output device is opened; the device is
// asked once the window is on the screen, and its answer is kept.
TEST_F(LaunchOutputDeviceTest, IsAskedOnceTheWindowIsOnTheScreen)
{
    controller->launch(application(), {});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return controller->audioDeviceSupportsDigital(); }));
    EXPECT_TRUE(window.windowHandle()->isExposed());
    EXPECT_EQ(devicesMade, 1);
}

// A movie given at launch opens before the window is on the screen: the
// device is asked first, so that the open chooses the output by its answer.
TEST_F(LaunchOutputDeviceTest, IsAskedBeforeAMovieGivenAtLaunchOpens)
{
    const QString path = TestSupport::ffmpegFixture("plain-movie.mp4", TestSupport::testSource("160x120", 25, 3));
    ASSERT_FALSE(path.isEmpty());
    controller->launch(application(), {path});
    ASSERT_NE(controller->movie(), nullptr);
    EXPECT_EQ(devicesMade, 1);
    EXPECT_TRUE(controller->audioDeviceSupportsDigital());
}

TEST_F(ControllerTest, APlainMovieFileGivenAtLaunchOpensAndPlays)
{
    const QString path = TestSupport::ffmpegFixture("plain-movie.mp4", TestSupport::testSource("160x120", 25, 3));
    ASSERT_FALSE(path.isEmpty());
    controller->launch(application(), {path});
    EXPECT_EQ(table()->recordingModel()->rowCount(), 0) << "the table lists recordings only";
    ASSERT_NE(controller->movie(), nullptr);
    EXPECT_EQ(openedPath(), path);
    EXPECT_TRUE(waitForTime(0.5f)) << currentTime();
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(" / ").toStdString();
    // A movie without G-sensor data shows no graph cursor.
    EXPECT_FALSE(TestSupport::showsAnything(window.dashcamArea()->graphCursorView()->grab().toImage()));
}

TEST_F(ControllerTest, AMovieNamedLikeARecordingPlaysWhenGivenByItself)
{
    // Five "_" fields read as a parking recording's name.
    QTemporaryDir folder;
    const QString given = folder.filePath("Freaks_-_Freaks,_la_monstrueuse_parade_(Tod_Browning_-_1932).avi");
    ASSERT_TRUE(QFile::copy(clip("freaks", 3), given));
    controller->launch(application(), {given});
    ASSERT_TRUE(waitFor([&] { return controller->movie() != nullptr; }));
    EXPECT_EQ(openedPath(), given);
    EXPECT_TRUE(waitForTime(0.5f)) << currentTime();
    const RecordingTableModel &rows = *table()->recordingModel();
    ASSERT_EQ(rows.rowCount(), 1) << "the table still lists it";
    EXPECT_EQ(rows.data(rows.index(0), RecordingTableModel::KindRole).toString(), "P");
    EXPECT_EQ(rows.currentRow(), 0);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(" / ").toStdString();
}

TEST_F(ControllerTest, AMovieDroppedByItselfPlaysInPlaceOfTheOpenOne)
{
    const QString first = clip("dropfirst", 3);
    QTemporaryDir folder;
    const QString dropped = folder.filePath("Freaks_-_Freaks,_la_monstrueuse_parade_(Tod_Browning_-_1932).avi");
    ASSERT_TRUE(QFile::copy(clip("dropsecond", 3), dropped));
    controller->launch(application(), {first});
    ASSERT_TRUE(waitFor([&] { return openedPath() == first; }));

    // The window system's drag events, as a file manager's drag brings them.
    ZMovieView *view = window.movieView();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dropped)});
    const QPoint at = view->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &drop);
    ASSERT_TRUE(drop.isAccepted());

    ASSERT_TRUE(waitFor([&] { return openedPath() == dropped; })) << openedPath().toStdString();
    EXPECT_TRUE(waitForTime(0.5f)) << currentTime();
    EXPECT_EQ(table()->recordingModel()->rowCount(), 1);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(" / ").toStdString();
}

TEST_F(ControllerTest, AMissingPathGivenAtLaunchIsReportedByName)
{
    QTemporaryDir dir;
    for (const QString &missing : {dir.filePath("gone.avi"), dir.filePath("no-card-folder")}) {
        alerts.clear();
        controller->launch(application(), {missing});
        ASSERT_TRUE(waitFor([&] { return !alerts.isEmpty(); }));
        EXPECT_EQ(alerts.first().toStdString(), ("Cannot open file|No such file or directory\n\n" + missing).toStdString());
        EXPECT_EQ(controller->movie(), nullptr);
    }
}

TEST_F(ControllerTest, ACardFolderGivenAtLaunchIsListedAndNothingOpens)
{
    ASSERT_FALSE(launchCard().isEmpty());
    controller->launch(application(), {launchCard()});
    EXPECT_EQ(table()->recordingModel()->rowCount(), 3);
    EXPECT_EQ(controller->movie(), nullptr);
    EXPECT_EQ(table()->recordingModel()->currentRow(), -1) << "no row is marked while nothing plays";
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(" / ").toStdString();
}

TEST_F(ControllerTest, TheLastRecordingReopensAtItsTimeWhenTheGivenFolderHoldsIt)
{
    ASSERT_FALSE(launchCard().isEmpty());
    UserDefaults::standard().setObject(true, ZKey::RememberLastPlay);
    controller->launch(application(), {launchCard()});
    ASSERT_TRUE(doubleClickRow(1));
    ASSERT_TRUE(waitForTime(1.5f)) << currentTime();
    const QString played = openedPath();
    controller->applicationWillTerminate();
    const float closedAt = controller->lastPlayedMovieTime();
    ASSERT_GE(closedAt, 1.5f);

    // The next launch on the same folder, as tools/demo.sh starts it.
    controller = std::make_unique<AppController>();
    controller->setMainWindow(&window);
    controller->launch(application(), {launchCard()});
    ASSERT_NE(controller->movie(), nullptr);
    EXPECT_EQ(openedPath(), played);
    // The seek lands on the recording's key picture at or before that time.
    EXPECT_TRUE(waitFor([&] { return currentTime() > 0; })) << closedAt;
    EXPECT_NEAR(currentTime(), closedAt, 1.0);
    EXPECT_EQ(controller->movie()->rate(), 0) << "it reopens paused";
    EXPECT_EQ(table()->recordingModel()->currentRow(), 1);

    // A folder without that recording: nothing reopens.
    controller->applicationWillTerminate();
    const QString other = otherCardFixture.path();
    ASSERT_FALSE(other.isEmpty());
    controller = std::make_unique<AppController>();
    controller->setMainWindow(&window);
    controller->launch(application(), {other});
    EXPECT_EQ(controller->movie(), nullptr);
    EXPECT_EQ(controller->displayPlaylist().count(), 3);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(" / ").toStdString();
}

TEST_F(ControllerTest, AMovieAndItsSubtitleNamedInAnyBytesOpenAndPlay)
{
    const QString movieClip = clip("anybytes", 3);
    QTemporaryDir sources;
    const QString cues = sources.filePath("cues.srt");
    TestSupport::writeFileBytes(cues, "1\n00:00:00,100 --> 00:00:09,000\nBeside\n");
    for (const TestSupport::OutsideName &name : TestSupport::outsideNames()) {
        SCOPED_TRACE(name.kind);
        TestSupport::OutsideNamesFolder folder;
        const QString movie = folder.filePath(FileSystemName::decode(name.bytes + ".avi"));
        const QString subtitle = folder.filePath(FileSystemName::decode(name.bytes + ".srt"));
        ASSERT_TRUE(TestSupport::copyFileTo(movieClip, movie));
        ASSERT_TRUE(TestSupport::copyFileTo(cues, subtitle));
        alerts.clear();
        controller->launch(application(), {movie});
        ASSERT_TRUE(waitFor([&] { return openedPath() == movie; })) << alerts.join(" / ").toStdString();
        EXPECT_TRUE(waitForTime(0.5f)) << currentTime();
        // The subtitle file beside it is found and read.
        EXPECT_TRUE(waitFor([&] {
            const ZSubtitleList tracks = controller->subtitles().value_or(ZSubtitleList());
            return tracks.size() == 1 && tracks.front()->url().toLocalFile() == subtitle;
        }));
        EXPECT_EQ(window.windowTitle(), FileSystemName::displayed(FileSystemName::decode(name.bytes + ".avi")));
        EXPECT_TRUE(alerts.isEmpty()) << alerts.join(" / ").toStdString();
        controller->closeMovie();
    }
}

// A card folder whose name is in any bytes (a link to the generated card):
// listed in the table, and its last recording reopened at the next launch.
TEST_F(ControllerTest, ACardFolderNamedInAnyBytesIsListedAndItsLastRecordingReopens)
{
    ASSERT_FALSE(launchCard().isEmpty());
    TestSupport::OutsideNamesFolder links;
    QTemporaryDir settingsFolders;
    int number = 0;
    for (const TestSupport::OutsideName &name : TestSupport::outsideNames()) {
        SCOPED_TRACE(name.kind);
        // Settings of its own: a reopened movie not yet played leaves the
        // mark that keeps the next start from reopening.
        UserDefaults::standard().setStorageFolder(settingsFolders.filePath(QString::number(++number)));
        UserDefaults::standard().setObject(true, ZKey::RememberLastPlay);
        const QString card = links.filePath(FileSystemName::decode(name.bytes));
        ASSERT_EQ(::symlink(FileSystemName::encode(launchCard()).constData(), FileSystemName::encode(card).constData()),
                  0);
        controller = std::make_unique<AppController>();
        controller->setMainWindow(&window);
        controller->launch(application(), {card});
        ASSERT_EQ(table()->recordingModel()->rowCount(), 3);
        ASSERT_TRUE(doubleClickRow(1));
        ASSERT_TRUE(waitForTime(0.5f)) << currentTime();
        const QString played = openedPath();
        EXPECT_TRUE(played.startsWith(card + u'/')) << played.toStdString();
        controller->applicationWillTerminate();

        controller = std::make_unique<AppController>();
        controller->setMainWindow(&window);
        controller->launch(application(), {card});
        ASSERT_NE(controller->movie(), nullptr);
        EXPECT_EQ(openedPath(), played);
        EXPECT_EQ(table()->recordingModel()->currentRow(), 1);
        controller->applicationWillTerminate();
    }
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(" / ").toStdString();
}

// The program itself, given a recording by argv's bytes: it opens it (its
// window takes the name, U+FFFD for each byte that is not UTF-8) and, with
// "RememberLastPlay", reopens it at the next start given nothing.
TEST(CommandLine, AMovieNamedInAnyBytesOpensFromArgvAndReopensAtTheNextStart)
{
    const QString movieClip = TestSupport::ffmpegFixture(
        "argv-bytes.avi", TestSupport::testSource("160x120", 25, 3) + QStringList{"-c:v", "mpeg4", "-g", "1"});
    ASSERT_FALSE(movieClip.isEmpty());
    int number = 0;
    for (const TestSupport::OutsideName &name : TestSupport::outsideNames()) {
        SCOPED_TRACE(name.kind);
        // Named as the recorder names a recording: only the recording table's
        // movies are kept for the next start.
        const QByteArray base = "inf0_" + QByteArray::number(++number) + "-" + name.bytes + "_083000_0001_key.avi";
        TestSupport::OutsideNamesFolder folder;
        const QString movie = folder.filePath(FileSystemName::decode(base));
        ASSERT_TRUE(TestSupport::copyFileTo(movieClip, movie));
        QTemporaryDir settings;
        UserDefaults::standard().setStorageFolder(settings.filePath("zelvik"));
        UserDefaults::standard().setObject(true, ZKey::RememberLastPlay);
        ASSERT_TRUE(UserDefaults::standard().synchronize());
        const QString title = FileSystemName::displayed(FileSystemName::decode(base));
        const QList<QByteArray> starts[] = {{FileSystemName::encode(movie)}, {}};
        for (const QList<QByteArray> &arguments : starts) {
            QProcess program;
            startProgramOnBytes(program, settings, arguments);
            ASSERT_TRUE(program.waitForStarted());
            // The window's name, with the application's after it.
            const auto titled = [&] {
                for (const QString &window : visibleWindows(program)) {
                    QString shown;
                    TestSupport::runProgram("xdotool", {"getwindowname", window}, &shown);
                    if (shown.startsWith(title + " "))
                        return true;
                }
                return false;
            };
            EXPECT_TRUE(TestSupport::waitUntil(titled, 60000)) << "given " << arguments.size() << " arguments";
            program.terminate();
            EXPECT_TRUE(program.waitForFinished(20000));
            EXPECT_EQ(program.exitCode(), 0);
            if (program.state() != QProcess::NotRunning) {
                program.kill();
                program.waitForFinished();
            }
        }
    }
}

TEST(CommandLine, HelpAndVersionAnswerAndEnd)
{
    const struct {
        QString option;
        QString expected;
    } cases[] = {{"--help", "Usage: "}, {"--version", "Zelvik 1.0"}, {"--no-such-option", "Unknown option"}};
    for (const auto &c : cases) {
        // They answer in a terminal without any display, where the window
        // system would stop the program.
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        environment.insert("QT_QPA_PLATFORM", "xcb");
        program.setProcessEnvironment(environment);
        program.start(ZELVIK_PROGRAM, {c.option});
        ASSERT_TRUE(program.waitForFinished(60000)) << c.option.toStdString();
        const QString output = program.readAllStandardOutput() + program.readAllStandardError();
        EXPECT_TRUE(output.contains(c.expected)) << c.option.toStdString() << ": " << output.toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.option.toStdString();
        EXPECT_EQ(program.exitCode(), c.option == "--no-such-option" ? 1 : 0) << c.option.toStdString();
    }
}

TEST(CommandLine, TheApplicationIsNamedZelvikInEveryTitle)
{
    setApplicationIdentity(application());
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Zelvik");
    EXPECT_EQ(QCoreApplication::applicationVersion(), "1.0");
}

TEST_F(ControllerTest, TheLastRecordingReopensOnceALargeGivenFolderIsListed)
{
    QTemporaryDir folder;
    QStringList names = TestSupport::recordingNames(400);
    const QString played = folder.filePath(names.takeLast());
    ASSERT_TRUE(TestSupport::makeEmptyFiles(folder.path(), names));
    ASSERT_TRUE(QFile::copy(clip("largerestore", 4), played));
    UserDefaults::standard().setObject(true, ZKey::RememberLastPlay);
    ASSERT_TRUE(controller->openFiles({folder.path()}));
    ASSERT_TRUE(waitFor([&] { return !controller->isListingFolder(); }, 30000));
    Playlist &display = controller->displayPlaylist();
    int row = 0;
    while (row < display.count() && display.itemAtIndex(row)->movieURL().toLocalFile() != played)
        ++row;
    ASSERT_LT(row, display.count());
    ASSERT_TRUE(doubleClickRow(row));
    ASSERT_TRUE(waitForTime(1.2f)) << currentTime();
    controller->applicationWillTerminate();

    controller = std::make_unique<AppController>();
    controller->setMainWindow(&window);
    controller->launch(application(), {folder.path()});
    ASSERT_TRUE(waitFor([&] { return controller->movie() != nullptr; }, 30000));
    EXPECT_EQ(openedPath(), played);
    EXPECT_EQ(controller->movie()->rate(), 0) << "it reopens paused";
}

// The program itself, started with nothing to open: its main window shows
// while the movie engines', the sound output's and the update check's
// libraries are still unloaded (they load at their first use), as are the
// image-format plugins, and it quits as ever.
TEST(Launch, TheMainWindowShowsBeforeTheEnginesLibrariesLoad)
{
    QTemporaryDir settings;
    QProcess program;
    startProgram(program, settings, {});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return hasWindowNamed(program, "Zelvik"); }, 60000));
    const QByteArray maps = TestSupport::readFileBytes(QStringLiteral("/proc/%1/maps").arg(program.processId()));
    ASSERT_FALSE(maps.isEmpty());
    for (const char *library : {"/libavformat.so", "/libavcodec.so", "/libgstreamer-1.0.so", "/libcurl.so",
                                "/libSDL2-2.0.so", "/qt6/plugins/imageformats/"})
        EXPECT_FALSE(maps.contains(library)) << library;
    expectTerminationEnds(program);
}

// The program itself, given a file that neither engine opens: while the
// "Cannot open file" alert is up, a termination signal ends it at once, as
// a quit does (the settings are written).
TEST(Termination, ASignalEndsTheProgramWhileAnAlertIsUp)
{
    const QString path = QStringLiteral(ZELVIK_SOURCE_DIR "/../shared/corpus/matroska/langs.mkv");
    if (!QFile::exists(path))
        GTEST_SKIP() << "no corpus file " << path.toStdString();
    QTemporaryDir settings;
    const QString folder = settings.path() + "/zelvik";
    UserDefaults::standard().setStorageFolder(folder);
    UserDefaults::standard().setObject(true, ZKey::RememberLastPlay);
    // Written now: a delayed write would replace the file the program writes.
    ASSERT_TRUE(UserDefaults::standard().synchronize());
    QProcess program;
    startProgram(program, settings, {path});
    ASSERT_TRUE(program.waitForStarted());
    // The alert is the program's window that belongs to another.
    auto alertIsUp = [&] {
        for (const QString &window : visibleWindows(program)) {
            QString transient;
            TestSupport::runProgram("xprop", {"-id", window, "WM_TRANSIENT_FOR"}, &transient);
            if (transient.contains("WM_TRANSIENT_FOR(WINDOW): window id #"))
                return true;
        }
        return false;
    };
    ASSERT_TRUE(TestSupport::waitUntil(alertIsUp, 60000));
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(5000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    // The last play is saved as at a quit.
    const QByteArray written = TestSupport::readFileBytes(folder + "/settings.json");
    EXPECT_TRUE(UserDefaults::valuesFromSettingsText(written).value_or(QVariantMap()).contains(ZKey::LastPlayedMovieTime))
        << written.toStdString();
}

// The program itself playing a movie with a huge subtitle file beside it:
// one SubRip cue of 200,000 lines, or a Matroska subtitle file of 2 GiB
// whose clusters end in a hole of zeros that the reader is still searching.
// A termination signal ends it as a quit does, without waiting on the
// render thread or the read.
TEST(Termination, ASignalEndsTheProgramBesideAHugeSubtitleFile)
{
    struct Case { const char *name; std::function<bool(const QString &)> make; } cases[] = {
        {"movie.srt",
         [](const QString &path) {
             QFile file(path);
             if (!file.open(QIODevice::WriteOnly))
                 return false;
             file.write("1\n00:00:00,500 --> 00:00:19,000\n");
             for (int line = 0; line < 200000; ++line)
                 file.write(QByteArray("line ") + QByteArray::number(line) + " of one long cue\n");
             return file.flush();
         }},
        {"movie.mks",
         [](const QString &path) {
             QTemporaryDir sources;
             QFile srt(sources.filePath("cues.srt"));
             if (!srt.open(QIODevice::WriteOnly))
                 return false;
             for (int cue = 1; cue <= 40; ++cue)
                 srt.write(QStringLiteral("%1\n00:00:%2,000 --> 00:00:%2,500\nCue %1\n\n")
                               .arg(cue)
                               .arg(cue / 2, 2, 10, QChar(u'0'))
                               .toUtf8());
             srt.close();
             return TestSupport::runProgram("ffmpeg", {"-v", "error", "-y", "-i", srt.fileName(), "-c:s", "copy",
                                                       "-live", "1", "-f", "matroska", path})
                    && QFile::resize(path, qint64(2) << 30);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString movie = folder.filePath("movie.mkv");
        ASSERT_TRUE(TestSupport::runProgram(
            "ffmpeg", QStringList{"-v", "error", "-y"} + TestSupport::testSource("160x120", 10, 20, 1)
                          + QStringList{"-c:v", "mpeg4", "-c:a", "aac", movie}));
        ASSERT_TRUE(c.make(folder.filePath(c.name)));
        QTemporaryDir settings;
        QProcess program;
        startProgram(program, settings, {movie});
        ASSERT_TRUE(program.waitForStarted());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return hasWindowNamed(program, "movie"); }, 60000));
        // Without the stops the program ran for minutes.
        expectTerminationEnds(program);
    }
}
