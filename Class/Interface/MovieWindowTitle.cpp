/*
 * Sets a window's title and file path from a URL, clearing the path for anything but a local file
 * so that the window stops representing an earlier one.
 */
#include "Interface/MovieWindowTitle.h"

#include "Platform/FileSystemName.h"
#include "Shared/ZelvikApp.h"

#include <QFileInfo>
#include <QUrl>
#include <QWidget>

void setWindowMovieURL(QWidget *window, const QUrl &url)
{
    if (url.isEmpty()) {
        window->setWindowFilePath(QString());
        window->setWindowTitle(ZApp::localizedAppName());
    } else if (url.isLocalFile()) {
        window->setWindowTitle(FileSystemName::displayedFileName(url));
        window->setWindowFilePath(url.toLocalFile());
    } else {
        window->setWindowFilePath(QString());
        // Takes the text after the last slash: "clips/a.mp4" gives "a.mp4".
        window->setWindowTitle(url.toString().section(QLatin1Char('/'), -1));
    }
}
