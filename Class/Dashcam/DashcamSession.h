#pragma once
// One open recording of the dashcam and the rules that work on it, without
// any widget: the recorder's data read out of the recording (its index
// entries, length, GPS records and G-sensor samples), the GPS state of the
// play second with the speed unit, the G-sensor graph's curves and cursor,
// the recording table's kind filters, the camera shown, the picture's
// mirroring, the list or map area, the row of the recording that plays,
// the card's settings and the colour sliders' values.
// The controller hands it values (the playlist's file names, a click on a
// kind, a play time) and gives its answers to the views.
// Main thread only.
#include "Dashcam/GpsDisplay.h"
#include "Dashcam/RecordingKind.h"
#include "Dashcam/RecordingRecords.h"

#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// The G-sensor graph's curves: the samples of each axis, in order.
struct GSensorCurves {
    std::vector<float> x;
    std::vector<float> y;
    std::vector<float> z;
};

// The G-sensor graph's cursor, in whole seconds: the length of the movie
// (0: no cursor) and the play time.
struct GSensorCursor {
    int32_t total = 0;
    int32_t currTime = 0;
};

class DashcamSession {
public:
    DashcamSession();

    // The recorder's data of the recording being opened; none (no length,
    // no GPS records, no samples) once its movie closed or failed to open.
    void setRecordingData(RecordingData data) { mRecordingData = std::move(data); }
    // Its GPS records and G-sensor samples, read after the rest.
    void setGpsRecords(std::vector<GpsRecord> gps) { mRecordingData.gps = std::move(gps); }
    void setGSensorRecords(std::vector<GSensorRecord> gSensor) { mRecordingData.gSensor = std::move(gSensor); }
    void clearRecordingData() { mRecordingData = RecordingData(); }
    const RecordingData &recordingData() const { return mRecordingData; }
    // The recording's length in whole seconds, which the movie takes as its
    // duration; 0 when unknown, and the movie keeps its own.
    float frameWithTotalTime() const { return mRecordingData.mFrameWithTotalTime; }

    // The GPS state of the play second, the recorder's texts as they stand.
    const CurrentGpsState &gpsState() const { return mCurr; }
    // The state without data, and no position that the map last showed.
    void initGPSData();
    // The GPS part of a time notification: the record of the time's whole
    // second, when there is one, is parsed into the state, and true says
    // that the GPS items show it; past the last record the state stays.
    bool checkCurrTimeAction(double time);
    // What the GPS items show now. The map moves when the position text
    // differs from the one it last showed, which this one then becomes.
    GpsDashboardState refreshGPSUIItem();
    // Speed in km/h, or mph; the digits follow at the next GPS refresh.
    bool isKmMode() const { return mIsKmMode; }
    void touchBtnVelocity() { mIsKmMode = !mIsKmMode; }

    // The recording's G-sensor samples as the graph's curves (none without
    // samples).
    GSensorCurves gSensorCurves() const;
    // The cursor for the movie's length and play time in seconds; without
    // G-sensor curves the cursor would stand alone, and none is drawn.
    GSensorCursor gSensorCursor(double duration, double currentTime) const;

    // The camera shown: the front (video track 0) or the rear (track 1).
    bool is1ChMode() const { return mIs1ChMode; }
    void set1ChMode(bool front) { mIs1ChMode = front; }
    int cameraTrack() const { return mIs1ChMode ? 0 : 1; }
    // A newly opened movie shows its front camera.
    void resetVideoModeData() { mIs1ChMode = true; }
    enum class CameraChoice {
        Shown,        // the camera already shows
        Unavailable,  // its video track cannot be shown
        Chosen,       // it is now the camera shown
    };
    // A click on a camera button, the front's or the rear's; canShow: the
    // movie can show that camera's track.
    CameraChoice touchBtnCamera(bool front, bool canShow);

    // The picture's mirrorings, one at a time.
    bool isRightLeftTurn() const { return mIsRightLeftTurn; }
    void setRightLeftTurn(bool turned) { mIsRightLeftTurn = turned; }
    bool isTopBottomTurn() const { return mIsTopBottomTurn; }
    void setTopBottomTurn(bool turned) { mIsTopBottomTurn = turned; }
    enum class FlipAxis { RightLeft, TopBottom };
    // A flip button's click: the other mirroring ends (the view's new turn
    // replaces the old one), and the flag inverts. Returns the value the
    // movie view gets, the flag's before the click: false mirrors the
    // picture, true restores it.
    bool touchBtnTurn(FlipAxis axis);

    // The map area shows in place of the file list.
    bool isMapMode() const { return mIsMapMode; }
    void setMapMode(bool map) { mIsMapMode = map; }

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

    // The recording the table plays: its row of the display playlist (-1
    // before one) and whether one is open.
    qint64 currentPlayFileCnt() const { return mCurrPlayFileCnt; }
    void setCurrentPlayFileCnt(qint64 row) { mCurrPlayFileCnt = row; }
    bool isRunning() const { return mIsRunning; }
    void setRunning(bool running) { mIsRunning = running; }
    // The recording last chosen in the table, whose card's setup.cfg the
    // settings panel edits; empty before one.
    const QUrl &currFileURL() const { return mCurrFileURL; }
    void setCurrFileURL(const QUrl &url) { mCurrFileURL = url; }
    // The card's settings as setup.cfg last gave them.
    const QVariantMap &settingDictionary() const { return mSettingDic; }
    QVariantMap &settingDictionary() { return mSettingDic; }
    // Whether the play controls are enabled (off near a recording's edges).
    bool isEnableControlButton() const { return mIsEnableControlButton; }
    void setEnableControlButton(bool enabled) { mIsEnableControlButton = enabled; }
    // The colour sliders' values by their tags (brightness, contrast,
    // saturation), and their neutral values.
    double colorValue(int tag) const;
    void setColorValue(int tag, double value);
    void resetColorValues();

private:
    RecordingData mRecordingData;
    CurrentGpsState mCurr;
    QString mBeforeLatitude;
    QString mBeforeLongitude;
    bool mIsKmMode = true;
    bool mIs1ChMode = true;
    bool mIsRightLeftTurn = false;
    bool mIsTopBottomTurn = false;
    bool mIsMapMode = false;
    RecordingKindFilter mFileTypeFilter;
    qint64 mCurrPlayFileCnt = -1;
    bool mIsRunning = false;
    QUrl mCurrFileURL;
    QVariantMap mSettingDic;
    bool mIsEnableControlButton = false;
    double mCurrBrightness = 0.0;
    double mCurrContrast = 1.0;
    double mCurrChroma = 1.0;
};
