#pragma once
// A folder to browse, made in a temporary folder by the test: three movies
// made by ffmpeg (clip 1, clip 2 and Clip 10), a text file, a hidden folder,
// an empty folder, an absolute link to a folder elsewhere ("Films") and a
// relative link to a sibling folder ("Shared", target "../shared").
#include <QString>
#include <QTemporaryDir>

namespace TestSupport {

class NavigationFolder {
public:
    NavigationFolder();

    bool isValid() const { return _valid; }
    // The browsed folder, the folder "Films" points at and the one "Shared"
    // points at (each holding one movie).
    QString path() const { return _top.filePath("browse"); }
    QString filmsPath() const { return _top.filePath("elsewhere/films"); }
    QString sharedPath() const { return _top.filePath("shared"); }

    // The movie clip every movie of the folder is a copy of.
    static QString clipPath();

private:
    QTemporaryDir _top;
    bool _valid = false;
};

}
