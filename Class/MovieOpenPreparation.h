#pragma once
// The first steps of opening a movie, begun before the open is asked for
// (while the recording table's pause after a double click runs): the
// recorder's own data of the file is read and the file probed, each on a
// thread of its own. The open then takes what they found instead of doing
// them again, so the pause and the reading overlap.
#include "Dashcam/RecordingReader.h"
#include "Movie/MovieInfo.h"
#include "Movie/MovieOpenCancel.h"
#include "Platform/ZError.h"

#include <QUrl>

#include <memory>
#include <thread>

class MovieOpenPreparation {
public:
    explicit MovieOpenPreparation(const QUrl &url);
    // Cancels the probe when it was not waited for, and waits for both
    // threads.
    ~MovieOpenPreparation();
    MovieOpenPreparation(const MovieOpenPreparation &) = delete;
    MovieOpenPreparation &operator=(const MovieOpenPreparation &) = delete;

    const QUrl &url() const { return _url; }
    // Cancelling it ends the probe; the open that takes the preparation
    // makes it its own.
    const std::shared_ptr<MovieOpenCancel> &cancel() const { return _cancel; }

    // Waits for both steps (off the window's thread: the reading may take
    // long on a slow card); then their results may be taken, once.
    void wait();
    RecordingData takeRecording() { return std::move(_recording); }
    // ZMovie::getMovieInfo's answer, its record and its error.
    bool probed() const { return _probed; }
    MovieInfo takeInfo() { return std::move(_info); }
    const ZError &probeError() const { return _probeError; }

private:
    QUrl _url;
    std::shared_ptr<MovieOpenCancel> _cancel = std::make_shared<MovieOpenCancel>();
    RecordingData _recording;
    MovieInfo _info;
    ZError _probeError;
    bool _probed = false;
    std::thread _reading;
    std::thread _probing;
};
