/*
 * Keeps the state of one recording and answers a caller that updates the views. A play time goes
 * through checkCurrTimeAction, which parses the matching GPS record into mCurr; refreshGPSUIItem
 * then packs mCurr for display. Clicks change the flags or the kind filter, and their return
 * values tell the caller the outcome.
 */
#include "Dashcam/DashcamSession.h"

#include "Dashcam/GSensorGraph.h"
#include "Dashcam/PictureColorControl.h"
#include "Platform/SystemLog.h"

DashcamSession::DashcamSession()
{
    initGPSData();
}

void DashcamSession::initGPSData()
{
    mCurr = gpsStateWithoutData();
    mBeforeLatitude.clear();
    mBeforeLongitude.clear();
}

bool DashcamSession::checkCurrTimeAction(double time)
{
    const std::vector<GpsRecord> &records = mRecordingData.gps;
    const auto index = gpsRecordIndexForTime(time, qsizetype(records.size()));
    if (!index)
        return false;
    parsingGPRMC(records[size_t(*index)].sentence, mCurr);
    return true;
}

GpsDashboardState DashcamSession::refreshGPSUIItem()
{
    // Compared before the stores below, so a move is reported once: a second call with the same
    // position gives false. The comparison is textual, so "37.50" and "37.5" differ.
    const bool moves = mBeforeLatitude != mCurr.mCurrLatitude || mBeforeLongitude != mCurr.mCurrLongitude;
    mBeforeLatitude = mCurr.mCurrLatitude;
    mBeforeLongitude = mCurr.mCurrLongitude;
    return {mCurr, mIsKmMode, moves};
}

GSensorCurves DashcamSession::gSensorCurves() const
{
    GSensorCurves curves;
    const std::vector<GSensorRecord> &samples = mRecordingData.gSensor;
    curves.x.reserve(samples.size());
    curves.y.reserve(samples.size());
    curves.z.reserve(samples.size());
    for (const GSensorRecord &sample : samples) {
        curves.x.push_back(sample.x);
        curves.y.push_back(sample.y);
        curves.z.push_back(sample.z);
    }
    return curves;
}

GSensorCursor DashcamSession::gSensorCursor(double duration, double currentTime) const
{
    // Without samples the total is 0 whatever the duration; the play time is still filled in.
    const int32_t total = mRecordingData.gSensor.empty() ? 0 : gSensorWholeSeconds(duration);
    return {total, gSensorWholeSeconds(currentTime)};
}

DashcamSession::CameraChoice DashcamSession::touchBtnCamera(bool front, bool canShow)
{
    // Tested before canShow, so a click on the camera already shown never gives Unavailable.
    if (mIs1ChMode == front)
        return CameraChoice::Shown;
    if (!canShow)
        return CameraChoice::Unavailable;
    mIs1ChMode = front;
    return CameraChoice::Chosen;
}

bool DashcamSession::touchBtnTurn(FlipAxis axis)
{
    bool &flag = axis == FlipAxis::RightLeft ? mIsRightLeftTurn : mIsTopBottomTurn;
    bool &otherFlag = axis == FlipAxis::RightLeft ? mIsTopBottomTurn : mIsRightLeftTurn;
    // With top-bottom on, a right-left click clears top-bottom, returns false and leaves
    // right-left on; a second click returns true and leaves both off.
    otherFlag = false;
    const bool value = flag;
    flag = !flag;
    return value;
}

std::vector<qsizetype> DashcamSession::displayPlaylistRows(const QStringList &fileNames) const
{
    return ::displayPlaylistRows(fileNames, mFileTypeFilter);
}

KindFilterChange DashcamSession::touchBtnFileType(const QString &kind, bool playlistEmpty, bool running,
                                                  const std::optional<QString> &currentFileName)
{
    const QString currentKind = currentFileName ? getFileTypeWithFileName(*currentFileName) : QString();
    zLog("touchBtnFileType%s..", qUtf8Printable(kind));
    if (playlistEmpty)
        return KindFilterChange::Unchanged;
    // Without a current file name currentKind is empty, so a non-empty kind is not refused even
    // while running.
    if (running && currentKind == kind)
        return KindFilterChange::Refused;
    mFileTypeFilter.invert(kind);
    return KindFilterChange::Toggled;
}

double DashcamSession::colorValue(int tag) const
{
    // Any tag other than brightness or contrast means saturation.
    return tag == BrightnessTag ? mCurrBrightness : tag == ContrastTag ? mCurrContrast : mCurrChroma;
}

void DashcamSession::setColorValue(int tag, double value)
{
    (tag == BrightnessTag ? mCurrBrightness : tag == ContrastTag ? mCurrContrast : mCurrChroma) = value;
}

void DashcamSession::resetColorValues()
{
    // These match the members' initial values.
    mCurrBrightness = 0;
    mCurrContrast = 1;
    mCurrChroma = 1;
}
