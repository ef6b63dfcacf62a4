// Opens each huge or hostile input the readers must bound, made here (never
// kept): an ASS script of 500,000 dialogue lines each overlapping all the
// others, one dialogue line of 200,000 unclosed "{", a settings file of
// 100 MB holding one font name and one of 30 MB under the file's limit, and
// an update reply of 200 MB from a server on 127.0.0.1. Each is opened in a
// process of its own, as the program opens it (the subtitle loader's parse
// and its overlap check, and the first cue drawn for a 1280 x 720 movie;
// the settings read; the update fetch), so that its peak memory is its own.
// Prints the file's size, the open and quit (the release of what was read)
// times, the processor time and the peak memory; ffmpeg reading the two
// scripts is the peer, with the ratios. The inputs are written by a child
// too: a child's peak memory counts the parent's at its start.
#include "Platform/HttpGet.h"
#include "Platform/UserDefaults.h"
#include "Shared/TextEncodings.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "Subtitle/ZSubtitleParser_SSA.h"
#include "UpdateChecker.h"
#include "support/BenchTiming.h"
#include "support/ProcessorTime.h"
#include "support/ReplyServer.h"

#include "View/ZMovieOSD.h"

#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

constexpr int kOverlappingLines = 500000;
constexpr int kBraces = 200000;
constexpr char figuresMark[] = "figures ";

const QByteArray scriptHead = "[Script Info]\nScriptType: v4.00+\n\n[V4+ Styles]\n"
                              "Format: Name, Fontname, Fontsize, PrimaryColour, Bold, Italic\n"
                              "Style: Default,DejaVu Sans,40,&H00FFFFFF,0,0\n\n[Events]\n"
                              "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";

QByteArray assTime(int centiseconds)
{
    return QString::asprintf("%d:%02d:%02d.%02d", centiseconds / 360000, centiseconds / 6000 % 60,
                             centiseconds / 100 % 60, centiseconds % 100)
        .toLatin1();
}

bool writeFile(const QString &path, const std::function<void(QFile &)> &write)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    write(file);
    return file.error() == QFileDevice::NoError;
}

// Each line begins a hundredth of a second after the one before and lasts
// to the end of the ninth hour: every line overlaps every other.
bool writeOverlappingScript(const QString &path)
{
    return writeFile(path, [](QFile &file) {
        file.write(scriptHead);
        QByteArray block;
        for (int i = 0; i < kOverlappingLines; ++i) {
            block += "Dialogue: 0," + assTime(i) + ",9:00:00.00,Default,,0,0,0,,Line " + QByteArray::number(i) + "\n";
            if (block.size() > (1 << 20) || i + 1 == kOverlappingLines) {
                file.write(block);
                block.clear();
            }
        }
    });
}

bool writeBraceScript(const QString &path)
{
    return writeFile(path, [](QFile &file) {
        file.write(scriptHead);
        file.write("Dialogue: 0,0:00:01.00,0:00:05.00,Default,,0,0,0,," + QByteArray(kBraces, '{') + "\n");
    });
}

bool writeSettings(const QString &folder, qint64 fontNameBytes)
{
    QDir().mkpath(folder);
    return writeFile(folder + "/settings.json", [&](QFile &file) {
        file.write("{\"SubtitleFontName\": {\"t\": \"string\", \"v\": \"");
        const QByteArray chunk(1 << 20, 'F');
        for (qint64 left = fontNameBytes; left > 0; left -= chunk.size())
            file.write(chunk.left(qsizetype(std::min<qint64>(left, chunk.size()))));
        file.write("\"}}\n");
    });
}

// This process's own peak resident memory (VmHWM, of its image since exec).
double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The case's work in this process: prints "figures <open> <quit> <cpu>
// <peak MB> <outcome>".
int runCase(const QString &name, const QString &path)
{
    BenchSupport::Stopwatch open;
    QString outcome;
    std::function<void()> release;
    if (name.startsWith("ass")) {
        auto parser = std::make_shared<ZSubtitleParser_SSA>(QUrl::fromLocalFile(path));
        ZError error;
        auto tracks = std::make_shared<std::optional<ZSubtitleList>>(
            parser->parseWithOptions({{ZSubtitleOptionStringEncoding, TextEncodings::UTF8}}, &error));
        bool refused = !*tracks;
        int cues = 0;
        for (const ZSubtitlePtr &track : tracks->value_or(ZSubtitleList())) {
            refused = refused || track->joinLimitReached();
            cues += track->itemCount();
        }
        outcome = refused ? QStringLiteral("refused (too many overlapping cues)")
                          : QStringLiteral("%1 cues").arg(cues);
        if (!refused) {
            ZMovieOSD osd;
            osd.initTextRendering();
            osd.setFontName(QStringLiteral("DejaVu Sans"), 24);
            const QRectF movie(0, 0, 1280, 720);
            osd.setViewBounds(movie, movie, 0);
            const ZSubtitleItemPtr first = tracks->value().front()->itemAt(0);
            const QImage image = osd.makeTexImageForString(first->string().value_or(ZAttributedString()));
            outcome += QStringLiteral(", the first drawn %1 x %2").arg(image.width()).arg(image.height());
        }
        release = [parser, tracks]() mutable {
            tracks.reset();
            parser.reset();
        };
    } else if (name.startsWith("settings")) {
        UserDefaults &defaults = UserDefaults::standard();
        defaults.setStorageFolder(path);
        const QString font = defaults.stringForKey(ZKey::SubtitleFontName);
        outcome = QStringLiteral("font name of %1 characters, %2").arg(font.size()).arg(
            defaults.takeDamagedFileNotice().isEmpty() ? "read" : "kept aside as damaged");
        release = [] { UserDefaults::standard().setStorageFolder(QDir::tempPath() + "/no-such-settings"); };
    } else {
        const HttpGetReply reply = httpGet(QUrl(path), UpdateChecker::timeoutSeconds);
        UpdateChecker checker("1.2", QUrl(path), QUrl());
        ZError error;
        const int result = checker.checkReply(reply, &error);
        outcome = QStringLiteral("%1 bytes kept, %2").arg(reply.body.size()).arg(
            result == UpdateChecker::Failed ? error.description : QStringLiteral("understood"));
        release = [] {};
    }
    const BenchSupport::Timing opened = open.elapsed();
    BenchSupport::Stopwatch quit;
    release();
    const BenchSupport::Timing quitted = quit.elapsed();
    std::printf("%s%.3f %.3f %.3f %.1f %s\n", figuresMark, opened.seconds, quitted.seconds,
                opened.processor + quitted.processor, peakMegabytes(), qUtf8Printable(outcome));
    return 0;
}

int writeInputs(const QString &folder)
{
    if (writeOverlappingScript(folder + "/overlapping.ass") && writeBraceScript(folder + "/braces.ass") &&
        writeSettings(folder + "/settings-huge", 100 * 1000 * 1000) &&
        writeSettings(folder + "/settings-long", 30 * 1000 * 1000))
        return 0;
    std::fprintf(stderr, "cannot write the inputs in %s\n", qPrintable(folder));
    return 1;
}

// The line of a case's figures among the other lines its run wrote.
QByteArray figuresLine(const QString &output)
{
    for (const QString &line : output.split(u'\n'))
        if (line.startsWith(QLatin1String(figuresMark)))
            return line.mid(int(std::strlen(figuresMark))).toUtf8();
    return {};
}

}

int main(int argc, char **argv)
{
    // Text is drawn into images only: no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "write")
        return writeInputs(QString::fromLocal8Bit(argv[2]));
    if (argc == 3)
        return runCase(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));

    QTemporaryDir folder;
    const QString overlapping = folder.filePath("overlapping.ass");
    const QString braces = folder.filePath("braces.ass");
    const QString settingsHuge = folder.filePath("settings-huge");
    const QString settingsLong = folder.filePath("settings-long");
    const QString self = QCoreApplication::applicationFilePath();
    if (BenchSupport::commandTiming(self, {"write", folder.path()}).failed())
        return 1;
    // 200 MB in lines of 1 KiB.
    const QByteArray line = "9.9 https://example.com/z" + QByteArray(1024 - 26, ' ') + "\n";
    TestSupport::ReplyServer server(200, line, 200 * 1000 * 1000 / 1024);
    if (!server.isListening()) {
        std::fprintf(stderr, "the reply server did not start\n");
        return 1;
    }

    const struct {
        const char *name;
        QString path;
        double bytes;
        bool script;
    } cases[] = {
        {"ass-overlapping", overlapping, double(QFile(overlapping).size()), true},
        {"ass-braces", braces, double(QFile(braces).size()), true},
        {"settings-100MB", settingsHuge, double(QFile(settingsHuge + "/settings.json").size()), false},
        {"settings-30MB", settingsLong, double(QFile(settingsLong + "/settings.json").size()), false},
        {"update-200MB", server.url().resolved(QUrl("/latest")).toString(), 200e6, false},
    };
    std::printf("%-16s %9s %8s %8s %9s %9s  %s\n", "input", "size MB", "open s", "quit s", "cpu s", "peak MB",
                "outcome");
    for (const auto &c : cases) {
        const TestSupport::CommandTiming ours = TestSupport::timeCommand(self, {c.name, c.path});
        if (ours.seconds < 0) {
            std::printf("%-16s failed: %s\n", c.name, qPrintable(ours.output));
            continue;
        }
        double open = 0, quit = 0, processor = 0, peak = 0;
        char outcome[512] = {};
        std::sscanf(figuresLine(ours.output).constData(), "%lf %lf %lf %lf %511[^\n]", &open, &quit, &processor, &peak,
                    outcome);
        std::printf("%-16s %9.1f %8.3f %8.3f %9.3f %9.1f  %s\n", c.name, c.bytes / 1e6, open, quit, ours.processor,
                    peak, outcome);
        if (!c.script)
            continue;
        const BenchSupport::Timing peer =
            BenchSupport::commandTiming("ffmpeg", {"-v", "error", "-i", c.path, "-f", "ass", "-y", "/dev/null"});
        if (peer.failed()) {
            std::printf("  ffmpeg failed\n");
            continue;
        }
        std::printf("  %-14s %9s %8.3f %8s %9.3f %9.1f  ratio wall %.2f, processor %.2f, memory %.2f\n",
                    "ffmpeg -f ass", "", peer.seconds, "", peer.processor, double(peer.peakKiB) / 1024,
                    ours.seconds / peer.seconds, ours.processor / peer.processor, peak * 1024 / double(peer.peakKiB));
    }
    std::printf("goals: peak memory at most 20 times the file, open under 10 s; the settings and the reply\n"
                "read no more than their limits (32 MiB, 64 KiB)\n");
    return 0;
}
