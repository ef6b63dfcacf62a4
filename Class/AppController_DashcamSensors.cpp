// The recorder's sensor data at the play position, in the application
// controller: the GPS fix, speed and position display with the map pin, and
// the G-sensor cursor.
#include "AppController.h"

#include "Dashcam/TDrawView.h"
#include "Movie/ZMovie.h"

// Carries the session's sensor data to the GPS dashboard and the G-sensor cursor as the play time
// moves on. The session holds the data, and the methods here pass it to the views, so it has to be
// changed before a redraw is asked for.
void AppController::initGPSData()
{
    mDashcam.initGPSData();
}

void AppController::refreshGPSUIItem()
{
    mGpsDashboard.refreshGPSUIItem(mDashcam.refreshGPSUIItem());
}

void AppController::checkCurrTimeAction(float time)
{
    // The session tells whether the GPS display needs a redraw; the G-sensor cursor is renewed at
    // every call.
    if (mDashcam.checkCurrTimeAction(time))
        refreshGPSUIItem();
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
    const GSensorCursor cursor = mDashcam.gSensorCursor(_movie->duration(), _movie->currentTime());
    mViewLine->setGSensorLineWithTotalTime(cursor.total, cursor.currTime);
    mViewLine->refreshGraph();
}

void AppController::clearRecordingDashboard()
{
    mDashcam.clearRecordingData();
    refreshGraphWithRecordingData();
    if (mViewLine) {
        // Set to zero directly, since refreshGSensorUIItem returns early without a movie and would
        // take the times of an open one.
        mViewLine->setGSensorLineWithTotalTime(0, 0);
        mViewLine->refreshGraph();
    }
    setMapPinItemWithLati(std::nullopt, std::nullopt);
    initGPSData();
    refreshGPSUIItem();
}
