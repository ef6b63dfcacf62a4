/*
 * Builds a small tree in a temporary folder from copies of one ffmpeg clip, then adds a text file
 * and two links. Each step runs only if the ones before it succeeded, and the folder counts as
 * valid only when all did.
 */
#include "NavigationFolder.h"

#include "MovieFixtures.h"

#include <QDir>
#include <QFile>
#include <unistd.h>

namespace TestSupport {

namespace {

// Constructing this at program start only registers the recipe; the clip is made when clipPath()
// first needs it.
const FfmpegFixture navigationClip("navigation-clip.avi",
                                   testSource("160x120", 25, 4) + QStringList{"-c:v", "mpeg4", "-q:v", "5"});

}

QString NavigationFolder::clipPath()
{
    return navigationClip.path();
}

NavigationFolder::NavigationFolder()
{
    const QString clip = clipPath();
    if (clip.isEmpty() || !_top.isValid())
        return;
    QDir top(_top.path());
    bool made = top.mkpath("browse/.hidden folder") && top.mkpath("browse/Empty") && top.mkpath("elsewhere/films") &&
        top.mkpath("shared");
    for (const char *name : {"clip 2.avi", "Clip 10.avi", "clip 1.avi"})
        made = made && QFile::copy(clip, top.filePath(QStringLiteral("browse/") + name));
    made = made && QFile::copy(clip, top.filePath("elsewhere/films/film.avi")) &&
        QFile::copy(clip, top.filePath("shared/shared.avi")) &&
        QFile::copy(clip, top.filePath("browse/.hidden folder/secret.avi"));
    QFile notes(top.filePath("browse/notes.txt"));
    made = made && notes.open(QIODevice::WriteOnly) && notes.write("not a movie\n") > 0;
    notes.close();
    made = made && QFile::link(filmsPath(), top.filePath("browse/Films"));
    // symlink() stores the target text as given, and the system resolves it from the link's own
    // folder, so "../shared" leads from browse to its sibling.
    made = made && symlink("../shared", QFile::encodeName(top.filePath("browse/Shared")).constData()) == 0;
    _valid = made;
}

}
