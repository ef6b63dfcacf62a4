#pragma once
// What the full-screen browser asks of the application controller.
#include <QString>
#include <QUrl>

class ZMovie;

class FullNavDelegate {
public:
    virtual ~FullNavDelegate() = default;

    // The open movie, if any (the one the movie view shows).
    virtual ZMovie *movie() const = 0;
    // Fill the playlist from the file (option: Playlist::InsertOption; none:
    // the user's choice) and open its current item, the file itself.
    virtual void openFile(const QString &path, int option) = 0;
    virtual void openFile(const QString &path) = 0;
    virtual void openURL(const QUrl &url) = 0;
    virtual void closeMovie() = 0;
    virtual void endFullNavigation() = 0;
};
