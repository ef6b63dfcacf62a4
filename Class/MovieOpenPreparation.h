#pragma once
// The steps of opening a movie, begun before the open is asked for (while
// the recording table's pause after a double click runs): the recorder's
// own data of the file is read on one thread, and the file is probed and
// opened by an engine on another. The open then takes the movie they made
// instead of doing it all again, so the pause and the opening overlap.
#include "Dashcam/RecordingReader.h"
#include "Movie/MovieOpenCancel.h"
#include "Movie/ZMovie.h"
#include "Platform/ZError.h"

#include <QUrl>

#include <functional>
#include <memory>
#include <thread>

// What an open is asked for: the file, the engine (none: by the codec
// binding), whether digital sound is passed through, and whether the file is
// a recorder's recording (its own data is read, and its header tells all
// but the pixel formats, so the probe decodes the first pictures only). A
// preparation counts for the open that asks for the same.
struct MovieOpenRequest {
    QUrl url;
    QString movieClass;
    bool digitalAudioOut = false;
    bool recording = false;
    bool operator==(const MovieOpenRequest &) const = default;
};

class MovieOpenPreparation {
public:
    // Probes the file and opens it with the engines; *madeBy is set to the
    // engine that made the movie. Runs on a thread of the preparation.
    using Opener = std::function<std::unique_ptr<ZMovie>(MovieOpenCancel &cancel, ZError *error, QString *madeBy)>;

    // A preparation it supersedes is cancelled and ends on the new one's
    // thread, not on the caller's.
    MovieOpenPreparation(const MovieOpenRequest &request, Opener opener,
                         std::unique_ptr<MovieOpenPreparation> superseded = nullptr);
    // Cancels the opening when it was not waited for, waits for both
    // threads and ends a movie nobody took.
    ~MovieOpenPreparation();
    MovieOpenPreparation(const MovieOpenPreparation &) = delete;
    MovieOpenPreparation &operator=(const MovieOpenPreparation &) = delete;

    const MovieOpenRequest &request() const { return _request; }
    // Cancelling it ends the probe and the opening; the open that takes the
    // preparation makes it its own.
    const std::shared_ptr<MovieOpenCancel> &cancel() const { return _cancel; }

    // Waits for both steps (off the window's thread: the reading may take
    // long on a slow card); then their results may be taken, once.
    void wait();
    RecordingData takeRecording() { return std::move(_recording); }
    // The opened movie and the engine that made it, or none and the error.
    std::unique_ptr<ZMovie> takeMovie() { return std::move(_movie); }
    const QString &madeBy() const { return _madeBy; }
    const ZError &openError() const { return _openError; }

private:
    MovieOpenRequest _request;
    std::shared_ptr<MovieOpenCancel> _cancel = std::make_shared<MovieOpenCancel>();
    RecordingData _recording;
    std::unique_ptr<ZMovie> _movie;
    QString _madeBy;
    ZError _openError;
    std::thread _reading;
    std::thread _opening;
};
