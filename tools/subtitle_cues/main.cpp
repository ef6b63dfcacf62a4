// subtitle_cues: reads a subtitle file with the program's own parsers, the
// parser chosen by the extension as the player chooses it, and prints one
// line per track: the track's number, its cue count, the first cue's begin,
// the last cue's begin and end (seconds), its name and its language. Used
// to hold our reading of a file against ffmpeg's (tools/compare_cues.sh).
//
//   subtitle_cues [--encoding N] [--fps F] [--as EXTENSION] FILE
#include "Shared/TextEncodings.h"
#include "Subtitle/ZSubtitleParser_MKV.h"
#include "Subtitle/ZSubtitleParser_SMI.h"
#include "Subtitle/ZSubtitleParser_SSA.h"
#include "Subtitle/ZSubtitleParser_SUB.h"
#include "Subtitle/ZSubtitleParser_TXT.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<ZSubtitleParser> parserFor(const QUrl &url, const QString &extension)
{
    if (extension == "rar" || extension == "idx" ||
        (extension == "sub" && ZSubtitleParser_SUB::isVobSubPacketFile(url.toLocalFile())))
        return std::make_unique<ZSubtitleParser_SUB>(url);
    if (extension == "srt" || extension == "txt" || extension == "sub")
        return std::make_unique<ZSubtitleParser_TXT>(url);
    if (extension == "smi" || extension == "sami")
        return std::make_unique<ZSubtitleParser_SMI>(url);
    if (extension == "ssa" || extension == "ass")
        return std::make_unique<ZSubtitleParser_SSA>(url);
    if (extension == "mkv" || extension == "mks")
        return std::make_unique<ZSubtitleParser_MKV>(url);
    return nullptr;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser options;
    options.addOption({"encoding", "Text encoding number (default UTF-8).", "N"});
    options.addOption({"fps", "The movie's frame rate for MicroDVD frames.", "F"});
    options.addOption({"as", "Read as a file of this extension.", "EXTENSION"});
    options.addPositionalArgument("file", "The subtitle file.");
    options.process(application);
    if (options.positionalArguments().size() != 1)
        options.showHelp(1);
    const QString path = options.positionalArguments().front();
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    const QString extension = options.isSet("as") ? options.value("as") : QFileInfo(path).suffix().toLower();
    std::unique_ptr<ZSubtitleParser> parser = parserFor(url, extension);
    if (!parser) {
        std::fprintf(stderr, "%s: no parser for the extension \"%s\"\n", qPrintable(path), qPrintable(extension));
        return 1;
    }
    QVariantMap parseOptions{
        {ZSubtitleOptionStringEncoding, options.isSet("encoding") ? options.value("encoding").toInt(nullptr, 0)
                                                                  : TextEncodings::UTF8}};
    if (options.isSet("fps"))
        parseOptions.insert(ZSubtitleOptionMovieFps, options.value("fps").toFloat());
    ZError error;
    const std::optional<ZSubtitleList> tracks = parser->parseWithOptions(parseOptions, &error);
    if (!tracks) {
        std::printf("refused\n");
        return 0;
    }
    // Matroska and VobSub tracks are filled by threads of their own.
    if (auto *matroska = dynamic_cast<ZSubtitleParser_MKV *>(parser.get()))
        matroska->waitUntilLoaded(60000);
    if (auto *vobSub = dynamic_cast<ZSubtitleParser_SUB *>(parser.get()))
        vobSub->waitUntilParsed(60000);
    for (size_t t = 0; t < tracks->size(); ++t) {
        const ZSubtitle &track = *tracks->at(t);
        const int count = track.itemCount();
        const ZSubtitleItemPtr first = track.itemAt(0);
        const ZSubtitleItemPtr last = track.itemAt(count - 1);
        std::printf("%zu\t%d\t%.3f\t%.3f\t%.3f\t%s\t%s\n", t, count, first ? first->beginTime() : 0.0,
                    last ? last->beginTime() : 0.0, last ? last->endTime() : 0.0, qUtf8Printable(track.name()),
                    qUtf8Printable(track.language()));
    }
    return 0;
}
