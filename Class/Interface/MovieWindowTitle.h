#pragma once
// A window titled after the movie it shows: a file's name (the window
// represents the file), the last path component of another URL, or the
// application's name without a movie.
class QUrl;
class QWidget;

void setWindowMovieURL(QWidget *window, const QUrl &url);
