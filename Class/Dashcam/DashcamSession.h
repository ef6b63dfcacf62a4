#pragma once
// One open recording of the dashcam and the rules that work on it, without
// any widget: the recorder's data read out of the recording (its index
// entries, length, GPS records and G-sensor samples) and the recording
// table's kind filters. The controller hands it values (the playlist's file
// names, a click on a kind) and gives its answers to the views.
// Main thread only.
#include "Dashcam/RecordingKind.h"
#include "Dashcam/RecordingRecords.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class DashcamSession {
public:
    // The recorder's data of the recording being opened; none (no length,
    // no GPS records, no samples) once its movie closed or failed to open.
    void setRecordingData(RecordingData data) { mRecordingData = std::move(data); }
    void clearRecordingData() { mRecordingData = RecordingData(); }
    const RecordingData &recordingData() const { return mRecordingData; }
    // The recording's length in whole seconds, which the movie takes as its
    // duration; 0 when unknown, and the movie keeps its own.
    float frameWithTotalTime() const { return mRecordingData.mFrameWithTotalTime; }

    // The kinds the recording table lists.
    const RecordingKindFilter &kindFilter() const { return mFileTypeFilter; }
    // The positions, in order, of the full playlist's names the table lists.
    std::vector<qsizetype> displayPlaylistRows(const QStringList &fileNames) const;
    // A click on a kind's filter button: logged, and the kind's filter
    // inverted unless nothing is loaded or the recording that plays is of
    // that kind. currentFileName: the file name of the display playlist's
    // current item, none without one; running: a recording is open.
    KindFilterChange touchBtnFileType(const QString &kind, bool playlistEmpty, bool running,
                                      const std::optional<QString> &currentFileName);

private:
    RecordingData mRecordingData;
    RecordingKindFilter mFileTypeFilter;
};
