#pragma once
// The program's command line: the application's name and version as every
// window and "--version" show them, "--help", and the files to open.
#include <QStringList>

class QApplication;

// Sets the display name ("Zelvik", the title of every window and alert) and
// the version of the running application.
void setApplicationIdentity(QApplication &application);

// The movie files or card folder given. "--help" and "--version" print their
// text and end the program, as does an unknown option (with the usage). It
// runs on an application object without a window system, made before the
// window system's one, so that those options answer without a display.
// The arguments are the program's name and what follows, decoded from
// argv's bytes (FileSystemName::arguments), so that a file whose name is
// not UTF-8 is found.
QStringList filesFromCommandLine(const QStringList &arguments);
