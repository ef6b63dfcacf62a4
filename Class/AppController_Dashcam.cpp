// The dashcam view of the application controller: the GPS fix, speed and
// position display with the map pin, and the G-sensor cursor.
#include "AppController.h"

#include "Dashcam/TDrawView.h"

void AppController::initUIItem()
{
    initTableViewItem();
    // The zoom button and the colour sliders are set up here as they join
    // the window.
    setMapItemWithLati(std::nullopt, std::nullopt);
    setMapPinItemWithLati(std::nullopt, std::nullopt);
    setButtonToolTipItem();
    disableControlButton();
}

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
    mGpsDashboard.showGpsRecordForTime(time, mRecordingData.gps, mIsKmMode);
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

void AppController::clearRecordingDashboard()
{
    mRecordingData = RecordingData();
    mFrameWithTotalTime = 0;
    refreshGraphWithRecordingData();
    if (mViewLine) {
        mViewLine->setGSensorLineWithTotalTime(0, 0);
        mViewLine->refreshGraph();
    }
    setMapPinItemWithLati(std::nullopt, std::nullopt);
    initGPSData();
    refreshGPSUIItem();
}
