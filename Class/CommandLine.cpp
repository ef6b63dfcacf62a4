/*
 * Gives the application its name and version and turns the program's arguments into a list of
 * absolute paths, or ends the process when an option asks for information.
 */
#include "CommandLine.h"

#include "Platform/Localization.h"
#include "Platform/FolderPath.h"
#include "Shared/ZelvikApp.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

#include <cstdlib>

void setApplicationIdentity(QApplication &application)
{
    application.setApplicationDisplayName(ZApp::localizedAppName());
    application.setApplicationVersion(ZApp::appVersion());
}

QStringList filesFromCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        ZLocalized("Plays the recordings of a two-channel car dashcam with their GPS and G-sensor data."));
    parser.addHelpOption();
    // The parser's own version option would print the program file's name.
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     ZLocalized("Displays version information."));
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("files"), ZLocalized("Movie files or a card folder to open."),
                                 QStringLiteral("[files or folder...]"));
    // Help and parse errors end the process inside this call, so the lines below run with valid
    // arguments.
    parser.process(arguments);
    if (parser.isSet(version)) {
        QTextStream(stdout) << ZApp::localizedAppName() << ' ' << ZApp::appVersion() << Qt::endl;
        std::exit(EXIT_SUCCESS);
    }
    QStringList files;
    // Relative names are resolved against the working folder; order and duplicates stay as given,
    // and no arguments give an empty list.
    for (const QString &file : parser.positionalArguments())
        files.append(absolutePathFromWorkingFolder(file));
    return files;
}
