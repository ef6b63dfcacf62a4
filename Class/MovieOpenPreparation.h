#pragma once
// The steps of opening a movie, begun before the open is asked for (while
// the recording table's pause after a double click runs): the recorder's
// own data of a recording is read on one thread, and the file is probed and
// opened by an engine on another. The open then takes the movie they made
// instead of doing it all again, so the pause and the opening overlap.
#include "Dashcam/RecordingDataReading.h"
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
    // Cancels the opening when it was not waited for, waits for its thread,
    // ends a movie nobody took and cancels a reading nobody took.
    ~MovieOpenPreparation();
    MovieOpenPreparation(const MovieOpenPreparation &) = delete;
    MovieOpenPreparation &operator=(const MovieOpenPreparation &) = delete;

    const MovieOpenRequest &request() const { return _request; }
    // Cancelling it ends the probe and the opening; the open that takes the
    // preparation makes it its own.
    const std::shared_ptr<MovieOpenCancel> &cancel() const { return _cancel; }
    // Not wanted any more: the opening and the reading are cancelled.
    void abandon();

    // Waits for the opening and for the first step of the reading (off the
    // window's thread: both read the file, which a slow card makes long);
    // then their results may be taken, once. The reading, none when the
    // request is not a recording's, goes on with the records.
    void wait();
    std::unique_ptr<RecordingDataReading> takeRecordingReading() { return std::move(_reading); }
    // The opened movie and the engine that made it, or none and the error.
    std::unique_ptr<ZMovie> takeMovie() { return std::move(_movie); }
    const QString &madeBy() const { return _madeBy; }
    const ZError &openError() const { return _openError; }

private:
    MovieOpenRequest _request;
    std::shared_ptr<MovieOpenCancel> _cancel = std::make_shared<MovieOpenCancel>();
    std::unique_ptr<RecordingDataReading> _reading;
    std::unique_ptr<ZMovie> _movie;
    QString _madeBy;
    ZError _openError;
    std::thread _opening;
};
