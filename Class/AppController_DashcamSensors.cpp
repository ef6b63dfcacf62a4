// The recorder's sensor data at the play position, in the application
// controller: the GPS fix, speed and position display with the map pin, and
// the G-sensor cursor.
#include "AppController.h"

#include "Dashcam/GSensorGraph.h"
#include "Dashcam/TDrawView.h"
#include "Movie/ZMovie.h"

void AppController::initGPSData()
{
    mGpsDashboard.initGPSData();
}

void AppController::refreshGPSUIItem()
{
    mGpsDashboard.refreshGPSUIItem(mIsKmMode);
}

void AppController::checkCurrTimeAction(float time)
{
    mGpsDashboard.showGpsRecordForTime(time, mDashcam.recordingData().gps, mIsKmMode);
    refreshGSensorUIItem();
}

void AppController::setMapItemWithLati(const std::optional<QString> &lati, const std::optional<QString> &Long)
{
    mGpsDashboard.setMapItemWithLati(lati, Long);
}

void AppController::setMapPinItemWithLati(const std::optional<QString> &lati, const std::optional<QString> &Long)
{
    mGpsDashboard.setMapPinItemWithLati(lati, Long);
}

void AppController::refreshGSensorUIItem()
{
    if (!mViewLine || !_movie)
        return;
    // Without G-sensor curves the cursor would stand alone: none is drawn.
    const int32_t total = mDashcam.recordingData().gSensor.empty() ? 0 : gSensorWholeSeconds(_movie->duration());
    mViewLine->setGSensorLineWithTotalTime(total, gSensorWholeSeconds(_movie->currentTime()));
    mViewLine->refreshGraph();
}

void AppController::clearRecordingDashboard()
{
    mDashcam.clearRecordingData();
    refreshGraphWithRecordingData();
    if (mViewLine) {
        mViewLine->setGSensorLineWithTotalTime(0, 0);
        mViewLine->refreshGraph();
    }
    setMapPinItemWithLati(std::nullopt, std::nullopt);
    initGPSData();
    refreshGPSUIItem();
}
